// The line under the entry box: what the number typed, or read from the radio, is.
#include <QTest>

#include <QScopeGuard>

#include <memory>

#include "form_session.h"
#include "frontend/language.h"

using namespace pelora;

namespace {

// A label with no text colour of its own takes its parent's, so a difference between the two marks
// a warning without tying the tests to a particular colour.
bool showsAsWarning(QLabel* note) {
    return note->palette().color(QPalette::WindowText) !=
           note->parentWidget()->palette().color(QPalette::WindowText);
}

}  // namespace

class TestMmsiNote : public QObject {
    Q_OBJECT

private slots:
    // One connection to a blank radio for the whole table; each row types into an empty box.
    void initTestCase() {
        m_session = std::make_unique<FormSession>();
        m_session->clickConnect();
        QCOMPARE(m_session->row(), kRowBlank);
    }
    void cleanupTestCase() { m_session.reset(); }

    // A MID is judged from its third digit on, so 200 warns at once. A number that starts with 0
    // is different: 0431 leaves the line empty, and only the full nine digits are called a group
    // call.
    void lineFollowsTheTyping_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("warning");
        QTest::newRow("two digits say nothing yet") << "43" << "" << false;
        QTest::newRow("three digits name the country") << "431" << "Japan (MID 431)" << false;
        QTest::newRow("partial entry") << "47123" << "United Arab Emirates (MID 471)" << false;
        QTest::newRow("ship station") << "431234560" << "Ship station, Japan (MID 431)" << false;
        QTest::newRow("unallocated MID, partial")
            << "200" << "MID 200: not allocated to any country" << true;
        QTest::newRow("unallocated MID, nine digits")
            << "217123456" << "MID 217: not allocated to any country" << true;
        QTest::newRow("group call, partial") << "0431" << "" << false;
        QTest::newRow("group call") << "043112345"
                                    << "Group call number: not a ship station's MMSI" << true;
        QTest::newRow("AIS-SART") << "970123456" << "AIS-SART number: not a ship station's MMSI"
                                  << true;
        QTest::newRow("no MMSI") << "912345678" << "Not a valid MMSI" << true;
    }
    void lineFollowsTheTyping() {
        QFETCH(QString, typed);
        QFETCH(QString, line);
        QFETCH(bool, warning);
        // The session is shared by the rows, so the previous row's digits have to go first or the
        // new ones would be added to them.
        m_session->edit()->clear();
        QTest::keyClicks(m_session->edit(), typed);
        // Shows that the box took every key, so the line below is judged on the whole of the typed
        // text.
        QCOMPARE(m_session->edit()->text(), typed);
        QCOMPARE(m_session->note()->text(), line);
        QCOMPARE(showsAsWarning(m_session->note()), warning);
    }

    void lineFollowsBackspace() {
        m_session->edit()->clear();
        QTest::keyClicks(m_session->edit(), "2171");
        QVERIFY(showsAsWarning(m_session->note()));
        // Four presses empty the box of 2171. Typing 4321 then gives MID 432, and both the text
        // and the warning colour of MID 217 must be gone.
        for (int key = 0; key < 4; ++key) {
            QTest::keyClick(m_session->edit(), Qt::Key_Backspace);
        }
        QTest::keyClicks(m_session->edit(), "4321");
        QCOMPARE(m_session->note()->text(), QStringLiteral("Japan (MID 432)"));
        QVERIFY(!showsAsWarning(m_session->note()));
    }

    void lineSpeaksTheOperatorsLanguage() {
        QVERIFY(useLanguage(Language::Japanese));
        // A failed check returns from the test at once. The guard still restores English then,
        // which the tests that follow expect in their texts.
        const auto english = qScopeGuard([] { useLanguage(Language::English); });
        m_session->edit()->clear();
        QTest::keyClicks(m_session->edit(), "431");
        QCOMPARE(m_session->note()->text(), QStringLiteral("日本 (MID 431)"));
        // These six digits follow the 431 already in the box and complete 431234560, so the line
        // changes from the country alone to the kind of station.
        QTest::keyClicks(m_session->edit(), "234560");
        QCOMPARE(m_session->note()->text(), QStringLiteral("船舶局、日本 (MID 431)"));
        // Text set by the program must update the line just as typed keys do.
        m_session->edit()->setText("217123456");
        QCOMPARE(m_session->note()->text(),
                 QStringLiteral("MID 217: どの国にも未割り当て"));
    }

    // Needs a session of its own, because the shared one is connected to a blank radio. Nothing is
    // typed: the line comes from the number read on connecting.
    void lineShowsTheMmsiReadFromTheRadioUntilDisconnect() {
        sim::SimOptions options;
        options.mmsi = "638123456";
        FormSession session(options);
        session.clickConnect();
        QCOMPARE(session.row(), rowStored("638123456"));
        QCOMPARE(session.note()->text(), QStringLiteral("Ship station, South Sudan (MID 638)"));
        // The same button now disconnects, and the line must empty along with it.
        session.clickConnect();
        QCOMPARE(session.note()->text(), QString());
    }

private:
    // Created once in initTestCase and shared by the typing tests, so each of them clears the
    // entry box before it types.
    std::unique_ptr<FormSession> m_session;
};

QTEST_MAIN(TestMmsiNote)
#include "tst_mmsi_note.moc"
