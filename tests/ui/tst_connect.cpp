/*
 * Drives the main form through connecting and disconnecting against a simulated radio, and checks
 * both what the operator sees and what the radio receives. Most tests build a FormSession, set its
 * SimOptions beforehand to make the radio blank, slow or partly silent, click Connect, then
 * compare the form's row, the message boxes and the lines received. The click handles events while
 * the connect runs and returns when it has ended, so a test reads the result straight after it,
 * and anything that must happen during a connect is put on a timer first. The same button
 * disconnects on the next click.
 */
#include <QAbstractItemView>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

#include "form_session.h"
#include "protocol/frame.h"

using namespace pelora;

namespace {

// What the radio has received once a connect has woken it and before any read-back is requested.
const QList<QByteArray> kSyncs = {"#CMDSY", "#CMDSY"};

// Without a value the simulated radio answers as one whose MMSI field is blank.
sim::SimOptions radioWith(std::optional<QByteArray> mmsi) {
    sim::SimOptions options;
    options.mmsi = std::move(mmsi);
    return options;
}

}  // namespace

class TestConnect : public QObject {
    Q_OBJECT

private slots:
    // These tests check the product's own Japanese words.
    void initTestCase() { QVERIFY(pelora::useLanguage(pelora::Language::Japanese)); }

    void startsDisconnectedWithAnEmptyPortList() {
        QTemporaryDir recordFolder;
        // The folder is declared before the form, so it is deleted only after the form that has
        // its record there is gone.
        TForm1 form({}, RecordLocation::file(recordFolder.filePath("record.sqlite")));
        QCOMPARE(form.windowTitle(), QString("PELORA MMSI Setup Tool  Ver 1.00"));
        // The list is filled when it is opened, not when the form is built.
        QCOMPARE(form.findChild<QComboBox*>(pelora::control::kPortCombo)->count(), 0);
        FormSession session;
        QCOMPARE(session.row(), kRowDisconnected);
    }

    // The ports are given as 10, 9, 1 and must be listed as 1, 9, 10: a plain text sort would put
    // ttyFAKE10 before ttyFAKE9. The second opening shows that the list is replaced, since
    // appending would give six entries.
    void portListIsRebuiltInPortOrderAtEveryOpening() {
        QList<PortEntry> extra;
        for (const char* device : {"/dev/ttyFAKE10", "/dev/ttyFAKE9", "/dev/ttyFAKE1"}) {
            extra.append(describedPort({}, device));
        }
        TForm1 form(extra);
        form.show();
        auto* combo = form.findChild<QComboBox*>(pelora::control::kPortCombo);
        for (int opening = 0; opening < 2; ++opening) {
            combo->showPopup();
            QStringList fakes;
            for (int i = 0; i < combo->count(); ++i) {
                // The machine's real ports may be listed too, so only the made-up ones are
                // compared.
                if (combo->itemText(i).contains("FAKE")) {
                    fakes.append(combo->itemData(i).toString());
                }
            }
            QCOMPARE(fakes, QStringList({"/dev/ttyFAKE1", "/dev/ttyFAKE9", "/dev/ttyFAKE10"}));
            // Opening the list must not choose a port for the operator.
            QCOMPARE(combo->currentIndex(), -1);
            QVERIFY(combo->view()->minimumWidth() >= 2 * combo->width());
            combo->hidePopup();
        }
    }

    void connectSendsSyncsThenTwoReadBacks() {
        FormSession session;
        session.clickConnect();
        QVERIFY(session.radio.waitForLines(8));
        QCOMPARE(session.radio.receivedTexts(), kSyncs + aReadsRequests());  // two read-backs
        // The radio's mandated waits, 100 ms after each line, counted from the first line: a
        // loaded machine may deliver one line late and the next on time, never early. How much
        // longer it takes is no fault.
        const auto lines = session.radio.received();
        for (int i = 1; i < lines.size(); ++i) {
            const qint64 since = lines[i].atMs - lines[0].atMs;
            QVERIFY2(since >= 90 * i, qPrintable(QString("line %1: %2 ms").arg(i).arg(since)));
        }
        QCOMPARE(session.row(), kRowBlank);
        QVERIFY(session.boxes.seen().isEmpty());
    }

    void mmsiFieldDecidesTheControls_data() {
        QTest::addColumn<std::optional<QByteArray>>("mmsi");
        QTest::addColumn<QString>("row");
        QTest::newRow("blank radio") << std::optional<QByteArray>() << kRowBlank;
        QTest::newRow("stored MMSI") << std::optional<QByteArray>("211234567")
                                     << rowStored("211234567");
    }
    void mmsiFieldDecidesTheControls() {
        QFETCH(std::optional<QByteArray>, mmsi);
        QFETCH(QString, row);
        FormSession session(radioWith(mmsi));
        session.clickConnect();
        QCOMPARE(session.row(), row);
        session.clickConnect();  // now Disconnect
        QCOMPARE(session.row(), kRowDisconnected);
        // Disconnecting also empties what was read from the radio, so a stored MMSI cannot linger
        // into the next connection.
        QVERIFY(session.form.session().radioFields().SMmsi_No.isEmpty());
        QVERIFY(session.boxes.seen().isEmpty());
    }

    void connectShowsABusyCursorUntilItEnds() {
        FormSession session;
        // Stays empty if the timer finds no override cursor, and the comparison below then fails.
        std::optional<Qt::CursorShape> during;
        // Inside the first settle wait: the window is handling events while the radio wakes.
        QTimer::singleShot(20, [&] {
            if (const QCursor* cursor = QGuiApplication::overrideCursor()) {
                during = cursor->shape();
            }
        });
        session.clickConnect();
        QCOMPARE(session.row(), kRowBlank);
        QCOMPARE(during, std::optional(Qt::WaitCursor));
        QVERIFY(!QGuiApplication::overrideCursor());
    }

    void portThatDoesNotOpenShowsTheError_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("message");
        QTest::newRow("no such device") << "/dev/pelora-no-such-port"
                                        << "Unable to open com port (Error: 2)\n"
                                           "No such file or directory\n\n"
                                           "このポートは現在ありません。アダプターを接続し、ポートを"
                                           "選び直してください（ドライバーが動作していないアダプター"
                                           "は pelora-mmsi ports でも表示されます）。";
        // Not the system's words for an empty name ("Is a directory"): the list's own.
        QTest::newRow("nothing chosen") << "" << "Unable to open com port (Error: 0)\n"
                                                "COMリストでポートが選択されていません。";
    }
    void portThatDoesNotOpenShowsTheError() {
        QFETCH(QString, device);
        QFETCH(QString, message);
        FormSession session;
        // Clears the port the session starts with; the "nothing chosen" row leaves it so.
        session.combo()->setCurrentIndex(-1);
        if (!device.isEmpty()) {
            session.combo()->addItem("Serial Port (" + device + ")", device);
            session.combo()->setCurrentIndex(session.combo()->count() - 1);
        }
        session.clickConnect();
        // The box may be noted only after the click has returned, so the check retries.
        QTRY_COMPARE(session.boxes.seen().size(), 1);
        QCOMPARE(session.boxes.seen().first().text, message);
        QCOMPARE(session.boxes.seen().first().icon, QMessageBox::Critical);
        QCOMPARE(session.row(), kRowDisconnected);
        QVERIFY(session.radio.receivedTexts().isEmpty());
    }

    void reconnectToASlowRadioWaitsTheFullTime() {
        sim::SimOptions options;
        // The OK comes 1.5 s late on both connects. A second connect that waited less than the
        // first would not reach the blank row.
        options.cmdOkDelayMs = 1500;
        FormSession session(options);
        for (int connect = 0; connect < 2; ++connect) {
            session.clickConnect();
            QCOMPARE(session.row(), kRowBlank);
            session.clickConnect();
            QCOMPARE(session.row(), kRowDisconnected);
        }
    }

    void countersOfAnEarlierConnectionAreForgotten() {
        sim::SimOptions options;
        options.wc = 0x05;
        // The radio stays silent about WC's address, so the connect must finish without it and
        // leave WC empty rather than guessed, while EC is read as usual.
        options.omitAddresses = {0x0405};
        FormSession session(options);
        session.clickConnect();
        QCOMPARE(session.form.session().radioFields().SMmsi_EC, QByteArray("00"));
        QVERIFY(session.form.session().radioFields().SMmsi_WC.isEmpty());  // never answered on this connection
        session.clickConnect();
        QVERIFY(session.form.session().radioFields().SMmsi_EC.isEmpty());
    }

    void closingTheWindowEndsAWaitingConnect() {
        sim::SimOptions options;
        options.cmdOkDelayMs = 3000;
        FormSession session(options);
        // Closed while the connect waits for the radio's OK to its two syncs.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&] {
            // True from the second sync until the first read-back request; the 3 s delay of the OK
            // keeps that span far longer than the 5 ms poll.
            if (session.radio.receivedTexts() == kSyncs) {
                session.form.close();
            }
        });
        closer.start(5);
        session.clickConnect();
        // Had the connect gone on, the radio's OK would have come and the read-back with it,
        // before a close or instead of one.
        QVERIFY(!session.form.session().link().isAttached());
        QVERIFY(session.radio.waitForPortClosed());
        QCOMPARE(session.radio.receivedTexts(), kSyncs);
        QVERIFY(session.boxes.seen().isEmpty());
    }

    void answersBeforeCpModeChangeNothing() {
        FormSession session;
        // Handed straight to the link, with no connect before it: a blank MMSI field, five bytes
        // of FF, which would otherwise show the blank row.
        session.form.session().link().receive(
            eepromLine(eep::kAnswer, "0400", "05", "FFFFFFFFFF").chopped(1));
        QCOMPARE(session.row(), kRowDisconnected);
    }

    void clicksDuringASequenceAreIgnored() {
        sim::SimOptions options;
        options.cmdOkDelayMs = 1000;
        FormSession session(options);
        int clicksDuringConnect = 0;
        // 300 ms falls well inside the 1000 ms the radio takes to say OK.
        QTimer::singleShot(300, [&] {
            ++clicksDuringConnect;
            session.clickConnect();  // inside the first connect's wait: ignored
        });
        session.clickConnect();
        // Proves that the inner click really happened while the first was still running; without
        // it the test could pass having tried nothing.
        QCOMPARE(clicksDuringConnect, 1);
        QCOMPARE(session.row(), kRowBlank);
        // A second connect would have sent two more syncs, making four, and a click taken as
        // Disconnect would have changed the row checked above.
        QCOMPARE(session.radio.receivedTexts().count("#CMDSY"), 2);
    }
};

QTEST_MAIN(TestConnect)
#include "tst_connect.moc"
