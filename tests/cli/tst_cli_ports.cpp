// pelora-mmsi when a port does not open: the system's words first, then one line of advice
// for the cause, on a pseudo-terminal standing in for the adapter's port.

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli_process.h"

namespace {

constexpr int kPortFailed = 2;

// pelora-mmsi in English, recording nothing.
QProcess* startEnglishCli(const QStringList& args, QObject* parent) {
    return startCli(QStringList{"--language", "en"} + args + QStringList{"--no-record"}, parent);
}

CliRun runEnglishCli(const QStringList& args) {
    QObject owner;
    return finishCli(*startEnglishCli(args, &owner));
}

// A pseudo-terminal; the program opens its terminal side as it would an adapter's port. The
// test keeps only the controller side open, so that no process but the program holds the port.
struct Terminal {
    int controller = -1;
    QString path;

    Terminal() {
        char name[64] = {};
        int terminal = -1;
        if (openpty(&controller, &terminal, name, nullptr, nullptr) == 0) {
            ::close(terminal);
            path = QString::fromLocal8Bit(name);
        }
    }
    ~Terminal() { ::close(controller); }

    // Waits until the program has sent @p text on the port: it then holds the port open.
    bool waitFor(const QByteArray& text, int timeoutMs = 30000) {
        const QDeadlineTimer deadline(timeoutMs);
        QByteArray sent;
        while (!sent.contains(text) && !deadline.hasExpired()) {
            pollfd readable{controller, POLLIN, 0};
            if (::poll(&readable, 1, 50) == 1 && (readable.revents & POLLIN) != 0) {
                char buffer[256];
                const ssize_t count = ::read(controller, buffer, sizeof buffer);
                if (count > 0) {
                    sent.append(buffer, count);
                }
            }
        }
        return sent.contains(text);
    }
};

}  // namespace

class TestCliPorts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("PELORA_MMSI_CLI"), "PELORA_MMSI_CLI is not set");
    }

    void portNotPresent() {
        const CliRun run = runEnglishCli({"read", "--port", "/dev/pelora-no-such-port"});
        QCOMPARE(run.exitCode, kPortFailed);
        QCOMPARE(run.err,
                 "Unable to open com port (Error: 2)\nNo such file or directory\n\n"
                 "No such port is present now: plug the adapter in and choose its port again "
                 "(pelora-mmsi ports also lists adapters whose driver does not work).\n");
    }

    // Two scripts on one bench name the same port: the second is told which program holds it.
    void portHeldByAnotherProgram() {
        Terminal port;
        QVERIFY(!port.path.isEmpty());
        // Nothing answers on the port, so the first waits for the radio's programming mode.
        QProcess* holder = startEnglishCli({"read", "--port", port.path}, this);
        QVERIFY(holder->waitForStarted());
        const qint64 holderId = holder->processId();
        // Its sync goes out after the wake-up's touches: the port is now open for good.
        QVERIFY(port.waitFor("#CMDSY"));
        const CliRun run = runEnglishCli({"read", "--port", port.path});
        // Interrupted, the holder closes the port and takes its lock file away.
        ::kill(static_cast<pid_t>(holderId), SIGINT);
        QVERIFY(holder->waitForFinished());
        QCOMPARE(run.exitCode, kPortFailed);
        QVERIFY2(run.err.startsWith("Unable to open com port (Error: "), qPrintable(run.err));
        QVERIFY2(run.err.endsWith(QStringLiteral("\n\nThe port is in use by pelora-mmsi (%1): close "
                                                 "that program.\n")
                                      .arg(holderId)),
                 qPrintable(run.err));
    }

    // A program that only has the port open, seen first in /proc, is named after the one
    // holding the port's lock, which is the one to close.
    void everyProgramWithThePortOpenIsNamedTheLockHolderFirst() {
        Terminal port;
        QVERIFY(!port.path.isEmpty());
        QProcess listener;
        endWithThisTest(listener);
        listener.start("sh", {"-c", "exec 3<>\"$0\"; exec sleep 60", port.path});
        QVERIFY(listener.waitForStarted());
        const qint64 listenerId = listener.processId();
        const QString device = QFileInfo(port.path).canonicalFilePath();
        QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo(QStringLiteral("/proc/%1/fd/3").arg(listenerId)).symLinkTarget() == device,
            5000);
        QProcess* holder = startEnglishCli({"read", "--port", port.path}, this);
        QVERIFY(holder->waitForStarted());
        const qint64 holderId = holder->processId();
        QVERIFY(port.waitFor("#CMDSY"));
        const CliRun run = runEnglishCli({"read", "--port", port.path});
        ::kill(static_cast<pid_t>(holderId), SIGINT);
        QVERIFY(holder->waitForFinished());
        QCOMPARE(run.exitCode, kPortFailed);
        QVERIFY2(run.err.endsWith(QStringLiteral("\n\nThe port is in use by pelora-mmsi (%1), "
                                                 "sleep (%2): close that program.\n")
                                      .arg(holderId)
                                      .arg(listenerId)),
                 qPrintable(run.err));
        listener.kill();
        QVERIFY(listener.waitForFinished());
    }

    // A port owned by the dialout group, 0660, as udev makes an adapter's port, opened by a
    // user outside the group.
    void portOfAGroupTheUserIsNotIn() {
        if (geteuid() != 0) {
            QSKIP("needs root, to hand the port to the dialout group and run the program as "
                  "the user nobody (setpriv)");
        }
        const group* dialout = getgrnam("dialout");
        if (dialout == nullptr) {
            QSKIP("this system has no dialout group");
        }
        Terminal port;
        QVERIFY(!port.path.isEmpty());
        const QByteArray path = port.path.toLocal8Bit();
        QVERIFY(chown(path.constData(), 0, dialout->gr_gid) == 0);
        QVERIFY(chmod(path.constData(), 0660) == 0);

        QProcess cli;
        endWithThisTest(cli);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("USER", "nobody");
        cli.setProcessEnvironment(environment);
        cli.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
                              qEnvironmentVariable("PELORA_MMSI_CLI"), "--language", "en", "read",
                              "--port", port.path, "--no-record"});
        const CliRun run = finishCli(cli);
        QCOMPARE(run.exitCode, kPortFailed);
        // Between the two, Qt's words for the refusal.
        QVERIFY2(run.err.startsWith("Unable to open com port (Error: 13)\n"), qPrintable(run.err));
        QVERIFY2(run.err.endsWith("\n\nAdd your user to the dialout group (sudo usermod -aG "
                                  "dialout nobody) and log in again\n"),
                 qPrintable(run.err));

        // The check-up says the same, as a problem, without opening the port.
        QProcess doctor;
        endWithThisTest(doctor);
        doctor.setProcessEnvironment(environment);
        doctor.start("setpriv", {"--reuid=nobody", "--regid=nogroup", "--clear-groups", "--",
                                 qEnvironmentVariable("PELORA_MMSI_CLI"), "--language", "en",
                                 "doctor", "--port", port.path, "--no-record"});
        const CliRun checked = finishCli(doctor);
        QCOMPARE(checked.exitCode, 11);  // doctor: a check found a problem
        const QString line = QStringLiteral("problem: Port %1 cannot be opened by this user. ")
                                 .arg(port.path);
        QVERIFY2(QString::fromUtf8(checked.out).contains(line), checked.out.constData());
        QVERIFY2(QString::fromUtf8(checked.out).contains(
                     "Add your user to the dialout group (sudo usermod -aG dialout nobody) and "
                     "log in again\n"),
                 checked.out.constData());
    }
};

QTEST_GUILESS_MAIN(TestCliPorts)
#include "tst_cli_ports.moc"
