// The window ended in the middle of a Set, the moment its MMSI write has gone out: by its
// close button, by the application's quit (a logout, the last window's close), by SIGTERM or
// by SIGHUP. Every write of the Set reaches the radio, nothing goes after them, and the
// program then ends.

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>

#include "child_process.h"
#include "form_session.h"
#include "protocol/frame.h"

using namespace pelora;

namespace {

enum class Ending { CloseButton, ApplicationQuit, Terminated, HungUp };

QByteArray writeRequest(QByteArrayView address, QByteArrayView length, QByteArrayView data) {
    return eepromLine(eep::kWriteRequest, address, length, data).chopped(2);
}

// Ends the program as the window system, the desktop or the system would.
void endTheProgram(Ending ending, TForm1& form) {
    switch (ending) {
        case Ending::CloseButton: {
            // What the window system sends for the close button and Alt+F4.
            QCloseEvent close;
            QCoreApplication::sendEvent(form.windowHandle(), &close);
            break;
        }
        case Ending::ApplicationQuit:
            QCoreApplication::quit();
            break;
        case Ending::Terminated:
            std::raise(SIGTERM);
            break;
        case Ending::HungUp:
            std::raise(SIGHUP);
            break;
    }
}

// True once the process @p pid handles @p signal itself instead of dying of it.
bool catches(qint64 pid, int signal) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1U;
        }
    }
    return false;
}

}  // namespace

Q_DECLARE_METATYPE(Ending)

class TestEnding : public QObject {
    Q_OBJECT

private slots:
    // As the program does at its start.
    void initTestCase() { quitOnEndRequest(); }

    void aSetsWritesAllGoOutBeforeTheProgramEnds_data() {
        QTest::addColumn<Ending>("ending");
        QTest::newRow("close button") << Ending::CloseButton;
        QTest::newRow("QApplication::quit") << Ending::ApplicationQuit;
        QTest::newRow("SIGTERM") << Ending::Terminated;
        QTest::newRow("SIGHUP") << Ending::HungUp;
    }
    void aSetsWritesAllGoOutBeforeTheProgramEnds() {
        QFETCH(Ending, ending);
        sim::SimOptions options;
        options.ec = 0x41;
        FormSession session(options);
        session.clickConnect();
        // The radio showed an MMSI on this connection, then read blank again: the Set also
        // advances EC, so that its plan has three writes.
        for (QByteArrayView field : {"3111111110", "FFFFFFFFFF"}) {
            session.form.session().link().receive(
                eepromLine(eep::kAnswer, "0400", "05", field).chopped(1));
        }
        session.radio.forgetReceived();
        QTest::keyClicks(session.edit(), "211234567");
        session.boxes.expect({QMessageBox::Yes, QMessageBox::Yes});
        QObject::connect(&session.form.session(), &Session::mmsiWriteStarted, &session.form,
                         [&] { endTheProgram(ending, session.form); });

        // The program's own event loop runs the click, and returns when the program ends.
        QTimer::singleShot(0, &session.form, [&] { session.clickSet(); });
        QTimer hung;
        QObject::connect(&hung, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        hung.start(20000);
        QCOMPARE(QApplication::exec(), 0);

        // The radio reads on a thread of its own: what went out may still be on its way.
        QTRY_COMPARE_WITH_TIMEOUT(session.radio.receivedTexts(),
                                  QList<QByteArray>({writeRequest("0400", "05", "2112345670"),
                                                     writeRequest("0405", "01", "01"),
                                                     writeRequest("0420", "01", "42")}),
                                  10000);
        QVERIFY(!session.form.isVisible());
        QVERIFY(!session.form.session().link().isAttached());
        QCOMPARE(session.boxes.seen().size(), 2);  // the two confirmations, nothing after
    }

    // The program itself, asked to end from outside, ends as when its window is closed.
    void theProgramEndsAsOnAClose_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void theProgramEndsAsOnAClose() {
        QFETCH(int, signal);
        QProcess program;
        endWithThisTest(program);
        program.start(qEnvironmentVariable("PELORA_MMSI_APP"), {"--no-record"});
        QVERIFY(program.waitForStarted());
        const QDeadlineTimer deadline(10000);
        while (!catches(program.processId(), signal) && !deadline.hasExpired()) {
            QTest::qWait(10);
        }
        QVERIFY(catches(program.processId(), signal));
        ::kill(static_cast<pid_t>(program.processId()), signal);
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

QTEST_MAIN(TestEnding)
#include "tst_ending.moc"
