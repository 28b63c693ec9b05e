/*
 * Drives the window's Set and Read buttons against a simulated radio and checks the boxes shown,
 * the state of the controls and the lines that reached the radio. The tests start from a connected
 * session whose receive log has been emptied, so what the log holds afterwards comes from the
 * test's own clicks. Answers to the boxes are queued before Set is clicked, because the click
 * returns only once the boxes have been answered. Where nothing may be written, a later Read
 * serves as the end marker, so that a late line would still be noticed.
 */
#include <QKeyEvent>
#include <QTest>

#include "form_session.h"
#include "protocol/frame.h"
#include "session/session_messages.h"

using namespace pelora;

namespace {

using Button = QMessageBox::StandardButton;

// The line as the simulator logs it: the last two characters that eepromLine puts on the wire are
// cut off, since the received texts come without them. Address, length and data are hex text, so
// length "05" goes with ten digits of data.
QByteArray writeRequest(QByteArrayView address, QByteArrayView length, QByteArrayView data) {
    return eepromLine(eep::kWriteRequest, address, length, data).chopped(2);
}

// A connected session on a blank radio, ready for an MMSI to be typed.
struct ConnectedSession : FormSession {
    // The order matters: the log is cleared only after the eight lines of the connect are in.
    // Cleared earlier, late connect lines would land among those a test compares, and the check on
    // the first two lines of a Set would fail.
    explicit ConnectedSession(sim::SimOptions options = {}) : FormSession(std::move(options)) {
        clickConnect();
        (void)radio.waitForLines(8);  // the connect's syncs and reads, all in
        radio.forgetReceived();
    }
    // Injects what a radio would answer for the MMSI field, as if it had arrived.
    void radioAnswersMmsiField(QByteArrayView data) {
        // The line goes straight into the session's link, so the simulator's own memory and its
        // log stay as they were. The field is five bytes at 0400: nine MMSI digits and a trailing
        // 0, as in 2112345670 for 211234567, or all F for blank.
        form.session().link().receive(eepromLine(eep::kAnswer, "0400", "05", data).chopped(1));
    }
};

const QString kConfirmSet = QStringLiteral(
    "設定するMSIは正しいですか?\r\n一度MMSIの設定すると消去できません。\r\nよろしいですか?");

}  // namespace

// Every test makes its own session and radio, so none depends on what an earlier one wrote. Only
// the language set in initTestCase is shared, and the literal box texts below rely on it.
class TestSet : public QObject {
    Q_OBJECT

private slots:
    // These tests check the product's own Japanese words.
    void initTestCase() { QVERIFY(pelora::useLanguage(pelora::Language::Japanese)); }

    void setOnABlankRadioWritesMmsiAndCounterThenConfirms() {
        ConnectedSession session;
        QCOMPARE(session.row(), kRowBlank);
        QTest::keyClicks(session.edit(), "211234567");
        // Two answers are for the questions. The third closes the closing message, whose single
        // button is Yes, not Ok.
        session.boxes.expect({Button::Yes, Button::Yes, Button::Yes});
        session.clickSet();

        const auto& boxes = session.boxes.seen();
        QCOMPARE(boxes.size(), 3);
        QCOMPARE(boxes[0].text, kConfirmSet);
        QCOMPARE(boxes[1].text, QString("MMSIを 211234567 で設定します。\r\n本当によろしいですか?"));
        for (int confirmation : {0, 1}) {
            QCOMPARE(boxes[confirmation].icon, QMessageBox::Warning);
            QCOMPARE(boxes[confirmation].caption, QString("Warning"));
            QCOMPARE(boxes[confirmation].buttons, Button::Yes | Button::No);
            QCOMPARE(boxes[confirmation].defaultButton, Button::No);
        }
        QCOMPARE(boxes[2].text, QString("MMSIを設定しました。"));
        QCOMPARE(boxes[2].icon, QMessageBox::Information);
        QCOMPARE(boxes[2].caption, QString("Information"));
        QCOMPARE(boxes[2].buttons, QMessageBox::StandardButtons(Button::Yes));

        // The MMSI goes out before the counter at 0405, which directly follows the five bytes from
        // 0400. The first two lines fix that order; the count after them shows that no further
        // write came later.
        QCOMPARE(session.radio.receivedTexts().mid(0, 2),
                 QList<QByteArray>({writeRequest("0400", "05", "2112345670"),
                                    writeRequest("0405", "01", "01")}));
        QCOMPARE(writesIn(session.radio.receivedTexts()).size(), 2);
        QCOMPARE(session.row(), rowStored("211234567", true));

        // A fresh connect reads the MMSI back from the radio.
        session.clickConnect();
        // The first click disconnects, as the button reads Disconnect while connected; this one
        // opens the new connection.
        session.clickConnect();
        QCOMPARE(session.row(), rowStored("211234567"));
    }

    void entryIsCheckedBeforeAnythingIsSent_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<Button>>("answers");
        QTest::addColumn<QString>("lastBox");
        const QString wrongLength = "MMSIの桁数が間違っています。\r\nMMSIの桁数は９桁です。";
        const QString outOfRange =
            "MMSIの値が範囲外です。\r\nMMSIの範囲は、200000000 から 799999999 です。";
        // Eight and ten digits stop at the length check, while the next three rows have nine
        // characters and so reach the range check: 000000001 is long enough but its value is 1.
        QTest::newRow("8 digits") << "21123456" << QList<Button>{Button::Ok} << wrongLength;
        QTest::newRow("10 digits") << "2112345678" << QList<Button>{Button::Ok} << wrongLength;
        QTest::newRow("199999999") << "199999999" << QList<Button>{Button::Ok} << outOfRange;
        QTest::newRow("800000000") << "800000000" << QList<Button>{Button::Ok} << outOfRange;
        QTest::newRow("000000001") << "000000001" << QList<Button>{Button::Ok} << outOfRange;
        // Nine characters, so the length check lets it through. Read as hex it would be 500000000,
        // which is in range, so only a check for plain digits turns it down.
        QTest::newRow("pasted $1DCD6500") << "$1DCD6500" << QList<Button>{Button::Ok}
                                          << "'$1DCD6500' is not a valid integer value";
        QTest::newRow("pasted +23456789") << "+23456789" << QList<Button>{Button::Ok}
                                          << "'+23456789' is not a valid integer value";
        QTest::newRow("pasted blank") << " 23456789" << QList<Button>{Button::Ok}
                                      << "' 23456789' is not a valid integer value";
        // No country holds 200 or 799: one more question comes before the confirmations.
        QTest::newRow("200000000, No at first") << "200000000"
                                                << QList<Button>{Button::Yes, Button::No}
                                                << kConfirmSet;
        // Three boxes: the question about the country, the first confirmation, then the second,
        // which is refused.
        QTest::newRow("799999999, No at second")
            << "799999999" << QList<Button>{Button::Yes, Button::Yes, Button::No}
            << "MMSIを 799999999 で設定します。\r\n本当によろしいですか?";
    }
    void entryIsCheckedBeforeAnythingIsSent() {
        QFETCH(QString, text);
        QFETCH(QList<Button>, answers);
        QFETCH(QString, lastBox);
        ConnectedSession session;
        session.edit()->setText(text);  // as pasted: the key filter does not see it
        session.boxes.expect(answers);
        session.clickSet();
        // As many boxes as answers: none was left unused, and no extra box appeared.
        QCOMPARE(session.boxes.seen().size(), answers.size());
        QCOMPARE(session.boxes.seen().last().text, lastBox);
        // The rejected text stays in the box for correction. This is checked before the marker
        // Read below, because a blank radio's answer to a Read empties the box.
        QCOMPARE(session.row(), "Disconnect|on|" + text + "|on|on");
        QCOMPARE(session.receivedBeforeARead(), QList<QByteArray>());
    }

    void unallocatedMidIsAskedAboutBeforeTheConfirmations_data() {
        QTest::addColumn<QList<Button>>("answers");
        QTest::addColumn<QStringList>("boxes");
        // 217 is the first three digits of the MMSI typed below, 217123456, which has the right
        // length and range, so only the country question can hold it up.
        const QString question = messages::unallocatedMidQuestion(217);
        QTest::newRow("No sends nothing") << QList<Button>{Button::No} << QStringList{question};
        QTest::newRow("Yes goes on to the first confirmation")
            << QList<Button>{Button::Yes, Button::No} << QStringList{question, kConfirmSet};
    }
    void unallocatedMidIsAskedAboutBeforeTheConfirmations() {
        QFETCH(QList<Button>, answers);
        QFETCH(QStringList, boxes);
        ConnectedSession session;
        QTest::keyClicks(session.edit(), "217123456");
        session.boxes.expect(answers);
        session.clickSet();

        QCOMPARE(session.boxes.texts(), boxes);
        const auto& question = session.boxes.seen().first();
        QVERIFY(question.text.contains("217"));
        QCOMPARE(question.icon, QMessageBox::Warning);
        QCOMPARE(question.buttons, Button::Yes | Button::No);
        QCOMPARE(question.defaultButton, Button::No);
        QCOMPARE(session.row(), "Disconnect|on|217123456|on|on");
        QCOMPARE(session.receivedBeforeARead(), QList<QByteArray>());
    }

    void keyFilterTypesOnlyDigitsAndBackspace() {
        ConnectedSession session;
        QTest::keyClicks(session.edit(), "2a1-1 $");
        // Sent as a raw event because the character has no key of its own. It counts as a digit in
        // Unicode, so a filter built on that test would let it in.
        QKeyEvent fullWidthTwo(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("２"));
        QApplication::sendEvent(session.edit(), &fullWidthTwo);
        QTest::keyClicks(session.edit(), "3");
        QCOMPARE(session.edit()->text(), QString("2113"));
        QTest::keyClick(session.edit(), Qt::Key_Backspace);
        // Editing keys must pass the filter too. Backspace leaves 211, Left puts the cursor before
        // the last 1 and Delete removes it, giving 21; if either key were swallowed, 211 would
        // remain.
        QTest::keyClick(session.edit(), Qt::Key_Left);
        QTest::keyClick(session.edit(), Qt::Key_Delete);
        QCOMPARE(session.edit()->text(), QString("21"));
    }

    void radioThatDropsWritesIsNeverReportedAsSet() {
        sim::SimOptions options;
        options.dropWrites = true;
        ConnectedSession session(options);
        QTest::keyClicks(session.edit(), "211234567");
        // The third box is now a warning closed with Ok, where a successful Set has a message
        // closed with Yes.
        session.boxes.expect({Button::Yes, Button::Yes, Button::Ok});
        session.clickSet();
        QCOMPARE(session.boxes.texts().last(),
                 messages::withExchangesKept(QString(
                     "MMSIの設定を確認できませんでした。\r\n無線機の状態を確認してください。")));
        QCOMPARE(session.boxes.seen().last().icon, QMessageBox::Warning);
        QVERIFY(!session.boxes.texts().contains(messages::mmsiSet()));
        QCOMPARE(session.row(), kRowBlank);  // the read-back found the field still blank
    }

    void replacingAnEarlierMmsiAlsoAdvancesEc() {
        sim::SimOptions options;
        options.ec = 0xFF;
        ConnectedSession session(options);
        // The radio showed an MMSI on this connection, then read blank again.
        session.radioAnswersMmsiField("3111111110");
        // The blank answer must come last: it empties the box for typing, while the session still
        // remembers 311111111 from the answer before. That memory is what adds the third write, at
        // 0420, which a Set on a radio blank from the start does not make. From FF that counter
        // goes to 01, not 00.
        session.radioAnswersMmsiField("FFFFFFFFFF");
        QTest::keyClicks(session.edit(), "211234567");
        session.boxes.expect({Button::Yes, Button::Yes, Button::Yes});
        session.clickSet();
        QCOMPARE(writesIn(session.radio.receivedTexts()),
                 QList<QByteArray>({writeRequest("0400", "05", "2112345670"),
                                    writeRequest("0405", "01", "01"),
                                    writeRequest("0420", "01", "01")}));
    }

    // A Set refused after both questions were answered Yes writes nothing and says why.
    void refusedAfterTheQuestionsSendsNothing_data() {
        QTest::addColumn<sim::SimOptions>("radio");
        QTest::addColumn<QList<QByteArray>>("mmsiFieldAnswers");  // earlier on the connection
        QTest::addColumn<QString>("message");
        sim::SimOptions wcNeverAnswered;
        // With no answer for 0405 there is no counter value to advance, so the Set stops before
        // its first write, even though the MMSI itself is fine.
        wcNeverAnswered.omitAddresses = {0x0405};
        QTest::newRow("WC counter never answered")
            << wcNeverAnswered << QList<QByteArray>() << "'$' is not a valid integer value";
        // The radio showed this MMSI on this connection, then read blank again.
        QTest::newRow("same MMSI as before")
            << sim::SimOptions() << QList<QByteArray>{"2112345670", "FFFFFFFFFF"}
            << "MMSIが変更前と同じです。";
    }
    void refusedAfterTheQuestionsSendsNothing() {
        QFETCH(sim::SimOptions, radio);
        QFETCH(QList<QByteArray>, mmsiFieldAnswers);
        QFETCH(QString, message);
        ConnectedSession session(radio);
        for (const QByteArray& data : mmsiFieldAnswers) {
            session.radioAnswersMmsiField(data);
        }
        QTest::keyClicks(session.edit(), "211234567");
        // Both confirmations are still asked; the refusal comes only after them, as the third box.
        session.boxes.expect({Button::Yes, Button::Yes, Button::Ok});
        session.clickSet();
        QCOMPARE(session.boxes.texts().last(), message);
        QCOMPARE(session.receivedBeforeARead(), QList<QByteArray>());
    }

    void answerArrivingDuringConfirmationDoesNotChangeWhatIsWritten() {
        ConnectedSession session;
        QTest::keyClicks(session.edit(), "211234567");
        session.boxes.expect({Button::Yes, Button::Yes, Button::Yes});
        // Armed before the click, since clickSet does not return until the Set is over. The blank
        // answer would empty the box, so the write has to use the MMSI taken when Set was clicked.
        QTimer::singleShot(5, [&] { session.radioAnswersMmsiField("FFFFFFFFFF"); });
        session.clickSet();
        QCOMPARE(writesIn(session.radio.receivedTexts()).first(),
                 writeRequest("0400", "05", "2112345670"));
    }

    void readSendsSixReadRequestsAndNothingElse() {
        ConnectedSession session;
        // Gives the blank answer something to clear; with an empty box the last check on the row
        // would prove nothing.
        session.edit()->setText("123");
        session.clickRead();
        // A second Read as the marker: before it, the six requests of the first and nothing
        // else.
        const auto lines = session.receivedBeforeARead();
        QCOMPARE(lines.size(), 6);
        for (const QByteArray& line : lines) {
            QVERIFY(line.startsWith("#CEPRD"));
        }
        QCOMPARE(session.row(), kRowBlank);  // the blank answer emptied the box
        QVERIFY(session.boxes.seen().isEmpty());
    }
};

QTEST_MAIN(TestSet)
#include "tst_set.moc"
