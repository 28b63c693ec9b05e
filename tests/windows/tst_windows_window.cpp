// The window on Windows: built for Windows and run under Wine from a folder unpacked from the
// zip, so that it lives on exactly the Qt libraries, plugins and runtime that the zip ships.
// Its port is PELORA_TEST_PORT, a COM port on radio-sim's pseudo-terminal
// (window_under_wine.sh). This Wine opens and writes such a port but delivers nothing the
// window could read: the test hands the window's link what the radio answers, and reads what
// the radio received in its --trace log, PELORA_TEST_RADIO_TRACE.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "frontend/language.h"
#include "message_box_answerer.h"
#include "ui/control_names.h"
#include "ui/form1.h"

using namespace pelora;

namespace {

template <typename Control>
Control* find(TForm1& form, const char* name) {
    auto* found = form.findChild<Control*>(QString::fromLatin1(name));
    if (!found) {
        qFatal("the window has no control %s", name);
    }
    return found;
}

QString testPort() {
    const QString port = qEnvironmentVariable("PELORA_TEST_PORT");
    if (port.isEmpty()) {
        qFatal("PELORA_TEST_PORT names no port: run tests/windows/window_under_wine.sh");
    }
    return port;
}

// How many lines beginning with @p command the radio has received so far.
qsizetype radioReceived(const char* command) {
    QFile trace(qEnvironmentVariable("PELORA_TEST_RADIO_TRACE"));
    if (!trace.open(QIODevice::ReadOnly)) {
        qFatal("PELORA_TEST_RADIO_TRACE names no readable file: run "
               "tests/windows/window_under_wine.sh");
    }
    return trace.readAll().count(QByteArray(" RX ") + command);
}

// Connects as the operator does: picks the port in the list and presses Connect. While the
// radio is being brought into CP mode it "answers" "#CMDOK", again and again, since the window
// forgets one that comes before its second "#CMDSY"; once in CP mode, a blank MMSI field.
void connectToBlankRadio(TForm1& form) {
    auto* ports = find<QComboBox>(form, control::kPortCombo);
    ports->showPopup();
    ports->hidePopup();
    ports->setCurrentIndex(ports->findData(testPort()));
    QVERIFY(ports->currentIndex() >= 0);

    Session& session = form.session();
    bool mmsiAnswered = false;
    QTimer radio;
    QObject::connect(&radio, &QTimer::timeout, [&] {
        if (session.state() == ConnectionState::Connecting) {
            session.link().receive("#CMDOK\r");
        } else if (session.state() == ConnectionState::Connected && !mmsiAnswered) {
            session.link().receive("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r");
            mmsiAnswered = true;
        }
    });
    radio.start(20);
    find<QPushButton>(form, control::kConnectButton)->click();  // returns once connected
    QVERIFY(mmsiAnswered);
}

}  // namespace

class TestWindowsWindow : public QObject {
    Q_OBJECT

private slots:
    // As on a Japanese Windows: the translation built into the program is loaded.
    void initTestCase() { QVERIFY(useLanguage(Language::Japanese)); }

    void startsInItsStartState() {
        QTemporaryDir recordFolder;
        TForm1 form({}, RecordLocation::file(recordFolder.filePath("record.sqlite")));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        QCOMPARE(form.windowTitle(), QString("PELORA MMSI Setup Tool  Ver 1.00"));
        QCOMPARE(find<QPushButton>(form, control::kConnectButton)->text(), QString("Connect"));
        QVERIFY(find<QPushButton>(form, control::kConnectButton)->isEnabled());
        QVERIFY(!find<QLineEdit>(form, control::kMmsiEdit)->isEnabled());
        QVERIFY(find<QLineEdit>(form, control::kMmsiEdit)->text().isEmpty());
        QVERIFY(!find<QPushButton>(form, control::kSetButton)->isEnabled());
        QVERIFY(!find<QPushButton>(form, control::kReadButton)->isEnabled());
        QCOMPARE(find<QComboBox>(form, control::kPortCombo)->count(), 0);
        // The look of the rest of Windows, from the zip's style plugin.
        QCOMPARE(QApplication::style()->name(), QString("windowsvista"));
    }

    void setWithAWrongLengthSaysSo_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("eight digits") << "12345678";
        QTest::newRow("ten digits") << "2112345670";
        QTest::newRow("nothing typed") << "";
    }
    void setWithAWrongLengthSaysSo() {
        QFETCH(QString, typed);
        // Nothing recorded: under Wine, a SQLite file opened while the program has the radio's
        // port open can hang (the port is a pseudo-terminal, served by Wine's server).
        TForm1 form({describedPort({}, testPort())});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        connectToBlankRadio(form);
        if (QTest::currentTestFailed()) {
            return;
        }
        auto* edit = find<QLineEdit>(form, control::kMmsiEdit);
        auto* set = find<QPushButton>(form, control::kSetButton);
        QCOMPARE(find<QPushButton>(form, control::kConnectButton)->text(), QString("Disconnect"));
        QVERIFY(edit->isEnabled());
        QVERIFY(set->isEnabled());

        QTest::keyClicks(edit, typed + "a-");  // the box takes digits only
        QCOMPARE(edit->text(), typed);
        MessageBoxAnswerer boxes({QMessageBox::Ok});
        set->click();

        QCOMPARE(boxes.seen().size(), 1);
        const auto& box = boxes.seen().first();
        QCOMPARE(box.text, QString("MMSIの桁数が間違っています。\r\nMMSIの桁数は９桁です。"));
        QCOMPARE(box.icon, QMessageBox::Warning);
        QCOMPARE(box.caption, QString("Warning"));
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(edit->text(), typed);
        QVERIFY(edit->isEnabled());
        // Nothing written: the radio has had no write by the time a Read's requests, which
        // follow anything sent before them, have all reached it.
        const qsizetype readsBefore = radioReceived("#CEPRD");
        find<QPushButton>(form, control::kReadButton)->click();
        QTRY_COMPARE_WITH_TIMEOUT(radioReceived("#CEPRD"), readsBefore + 6, 10000);
        QCOMPARE(radioReceived("#CEPWR"), 0);
    }
};

QTEST_MAIN(TestWindowsWindow)
#include "tst_windows_window.moc"
