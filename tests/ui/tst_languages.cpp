// Every message box of the window, in Japanese and in English: the words, the icon, the
// buttons and the default button, through the real window against the simulated radio.

#include <QTest>

#include "form_session.h"

using namespace pelora;
using Box = MessageBoxAnswerer::Seen;

namespace {

constexpr auto kYes = QMessageBox::Yes;
constexpr auto kNo = QMessageBox::No;
constexpr auto kOk = QMessageBox::Ok;

// Both wordings of a box sit in one row, so a single set of steps can be checked in either
// language. The title has no field here, because setBoxes derives it from the icon.
struct Expected {
    QString ja;
    QString en;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton;
};

}  // namespace

// Qt Test keeps the table's cells as meta types, so this has to come before addColumn and QFETCH
// use Expected, and it has to stand outside any namespace.
Q_DECLARE_METATYPE(Expected)

class TestLanguages : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each data row, even one that a failed check ended early, so a row
    // that stopped in English does not pass its language on.
    void cleanup() { useLanguage(Language::Japanese); }

    // The answers steer each Set to the box under test, which has to be the last one shown: {kYes,
    // kNo} accepts the first confirmation and declines the second, so the second is compared.
    void setBoxes_data() {
        QTest::addColumn<bool>("dropsWrites");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<Expected>("lastBox");

        // Eight digits, one short of an MMSI.
        QTest::newRow("wrong length")
            << false << "43123456" << QList<QMessageBox::StandardButton>{}
            << Expected{"MMSIの桁数が間違っています。\r\nMMSIの桁数は９桁です。",
                        "The MMSI has the wrong number of digits.\r\nAn MMSI has nine digits.",
                        QMessageBox::Warning, kOk, kOk};
        // One above the highest MMSI accepted, 799999999, with the right number of digits, so only
        // the range can be at fault.
        QTest::newRow("out of range")
            << false << "800000000" << QList<QMessageBox::StandardButton>{}
            << Expected{"MMSIの値が範囲外です。\r\nMMSIの範囲は、200000000 から 799999999 です。",
                        "The MMSI is out of range.\r\nAn MMSI lies between 200000000 and 799999999.",
                        QMessageBox::Warning, kOk, kOk};
        QTest::newRow("first confirmation")
            << false << "431234560" << QList{kNo}
            << Expected{"設定するMSIは正しいですか?\r\n一度MMSIの設定すると消去できません。\r\nよろしいですか?",
                        "Is the MMSI to be set correct?\r\nOnce set, an MMSI cannot be erased.\r\n"
                        "Do you want to go on?",
                        QMessageBox::Warning, kYes | kNo, kNo};
        QTest::newRow("second confirmation")
            << false << "431234560" << QList{kYes, kNo}
            << Expected{"MMSIを 431234560 で設定します。\r\n本当によろしいですか?",
                        "The MMSI will be set to 431234560.\r\nAre you really sure?",
                        QMessageBox::Warning, kYes | kNo, kNo};
        // 217123456 has nine digits and lies within the range, so it passes both checks above and
        // only its MID raises the question. The No ends the Set there.
        QTest::newRow("MID no country holds")
            << false << "217123456" << QList{kNo}
            << Expected{"このMMSIのMID 217 は、どの国にも割り当てられていません。\r\n"
                        "一度MMSIを設定すると消去できません。\r\nそれでも設定しますか?",
                        "The MID 217 of this MMSI is not allocated to any country.\r\n"
                        "An MMSI cannot be erased once set.\r\nSet it all the same?",
                        QMessageBox::Warning, kYes | kNo, kNo};
        // The first two answers accept the confirmations. The third closes the success box itself,
        // whose only button is Yes.
        QTest::newRow("set") << false << "431234560" << QList{kYes, kYes, kYes}
                             << Expected{"MMSIを設定しました。", "The MMSI has been set.",
                                         QMessageBox::Information, kYes, kYes};
        // With the writes dropped, both confirmations are still accepted and the failure shows
        // only afterwards. The text is compared exactly, including its mix of \r\n and \n.
        QTest::newRow("not confirmed")
            << true << "431234560" << QList{kYes, kYes, kOk}
            << Expected{"MMSIの設定を確認できませんでした。\r\n無線機の状態を確認してください。\n"
                        "回線の直近のやり取りは、サポートレポート用にメモリに保持されています。",
                        "The MMSI could not be confirmed.\r\nCheck the state of the radio.\n"
                        "The line's last exchanges were kept in memory for a support report.",
                        QMessageBox::Warning, kOk, kOk};
    }
    void setBoxes() {
        QFETCH(bool, dropsWrites);
        QFETCH(QString, digits);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(Expected, lastBox);
        for (const Language language : {Language::Japanese, Language::English}) {
            QVERIFY(useLanguage(language));
            sim::SimOptions options;
            options.dropWrites = dropsWrites;
            // A new session for each language gives the second pass its own radio and its own list
            // of boxes, untouched by the first.
            FormSession session(options);
            session.clickConnect();
            // The answers must be queued before the Set, since the boxes have already been shown
            // by the time clickSet returns.
            session.boxes.expect(answers);
            session.edit()->setText(digits);
            session.clickSet();
            QVERIFY(!session.boxes.seen().isEmpty());
            const Box& box = session.boxes.seen().last();
            QCOMPARE(box.text, language == Language::Japanese ? lastBox.ja : lastBox.en);
            QCOMPARE(box.icon, lastBox.icon);
            // The title is the same English word in both languages, so it depends on the icon
            // alone.
            QCOMPARE(box.caption, lastBox.icon == QMessageBox::Information ? "Information" : "Warning");
            QCOMPARE(box.buttons, lastBox.buttons);
            QCOMPARE(box.defaultButton, lastBox.defaultButton);
        }
    }

    // The %1 stays in the expected text until the test knows which port its simulated radio was
    // given.
    void deviceLostBox_data() {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("ja") << Language::Japanese
                            << "無線機との接続が切れました（%1）。\r\nケーブルと無線機の電源を確認してください。";
        QTest::newRow("en") << Language::English
                            << "The connection to the radio was lost (%1).\r\n"
                               "Check the cable and the radio's power.";
    }
    void deviceLostBox() {
        QFETCH(Language, language);
        QFETCH(QString, text);
        QVERIFY(useLanguage(language));
        FormSession session;
        session.clickConnect();
        const QString port = session.radio.devicePath();
        session.radio.pullCable();
        // The loss is noticed while the event loop runs, so the check polls for up to five seconds
        // instead of looking once.
        QTRY_COMPARE_WITH_TIMEOUT(session.boxes.seen().size(), 1, 5000);
        const Box& box = session.boxes.seen().first();
        // The box names the port without its directory: /dev/pts/3 would read pts/3. The copy is
        // needed because remove changes the string in place.
        QCOMPARE(box.text, text.arg(QString(port).remove("/dev/")));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(kOk));
    }
};

QTEST_MAIN(TestLanguages)
#include "tst_languages.moc"
