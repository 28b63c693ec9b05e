// PtyServer in-process on a std::thread, as the GUI runs it with --simulate, with both ways
// of noticing the program opening and closing the port.

#include <QElapsedTimer>
#include <QSerialPort>
#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "serial_test_port.h"
#include "sim/pty_server.h"

using pelora::sim::LogEvent;
using pelora::sim::PtyServer;
using pelora::sim::SimOptions;

Q_DECLARE_METATYPE(PtyServer::ClientDetection)
Q_DECLARE_METATYPE(PtyServer::StopReason)

namespace {

constexpr int kTimeoutMs = 5000;

class ServerThread {
public:
    ServerThread(const SimOptions& options, PtyServer::ClientDetection detection)
        : server(options) {
        server.setClientDetection(detection);
        server.setLogHandler([](const LogEvent& event) {
            if (event.kind == LogEvent::Kind::Warning) {
                qWarning("radio-sim: %s", event.text.constData());
            }
        });
        opened = server.open(&error) == PtyServer::OpenStatus::Ok;
        path = server.devicePath();  // known before serving
        if (opened) {
            thread = std::thread([this] {
                reason = server.serve();
                done = true;
            });
        }
    }
    ~ServerThread() { stopAndJoin(); }
    /// Returns once the thread has ended: a stop that is lost hangs the test.
    void stopAndJoin() {
        server.stop();
        if (thread.joinable()) {
            thread.join();
        }
    }

    PtyServer server;
    bool opened = false;
    QString error;
    QString path;
    std::thread thread;
    std::atomic<bool> done{false};
    std::atomic<PtyServer::StopReason> reason{PtyServer::StopReason::Error};
};

using Port = SerialTestPort;

/// Both ways of noticing the program, by row name.
constexpr std::pair<const char*, PtyServer::ClientDetection> kDetections[] = {
    {"inotify", PtyServer::ClientDetection::Auto},
    {"hangup polling", PtyServer::ClientDetection::Hangup},
};

void addDetectionRows() {
    QTest::addColumn<PtyServer::ClientDetection>("detection");
    for (const auto& [name, detection] : kDetections) {
        QTest::newRow(name) << detection;
    }
}

/// Bytes the program sends, and all it has received once the radio has answered them.
struct Exchange {
    QByteArray sent;
    QByteArray receivedSoFar;
};

}  // namespace

Q_DECLARE_METATYPE(Exchange)

class TestPtyServer : public QObject {
    Q_OBJECT

private slots:
    void servesOnAThread_data() { addDetectionRows(); }
    void servesOnAThread() {
        QFETCH(PtyServer::ClientDetection, detection);
        SimOptions options;
        options.mmsi = "211234567";
        ServerThread sim(options, detection);
        QVERIFY2(sim.opened, qPrintable(sim.error));
        QVERIFY(sim.path.startsWith("/dev/"));
        QCOMPARE(sim.server.clientDetection(), detection);

        Port port;
        QVERIFY(port.open(sim.path));
        port.send("#CMDSY\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(port.received, QByteArray("#CMDOK\r\n"), kTimeoutMs);
        port.received.clear();
        QElapsedTimer timer;
        timer.start();
        port.send("#CEPRD\t0400\t05\t6B\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(port.received, QByteArray("#CEPDT\t0400\t05\t2112345670\t67\r\n"),
                                  kTimeoutMs);
        // At the pace of the line: 18 bytes in up to the CR, then 30 bytes out, 173.6 us each.
        QVERIFY2(timer.nsecsElapsed() >= 48 * 173'611LL,
                 qPrintable(QString::number(timer.nsecsElapsed())));

        // Reopened: out of CP mode (the read would be answered before the "#CMDOK"). With
        // inotify the reopen may follow at once; hangup polling can miss a close undone
        // before it wakes up, so there the close must have been seen first.
        port.close();
        if (detection == PtyServer::ClientDetection::Hangup) {
            QTRY_COMPARE_WITH_TIMEOUT(sim.server.clientCloses(), 1, kTimeoutMs);
        }
        QVERIFY(port.open(sim.path));
        port.send("#CEPRD\t0400\t05\t6B\r\n#CMDSY\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(port.received, QByteArray("#CMDOK\r\n"), kTimeoutMs);

        // The program's connect: open and close at 1200 baud, at 57600, then open for good.
        port.close();
        QVERIFY(port.open(sim.path, QSerialPort::Baud1200));
        port.close();
        QVERIFY(port.open(sim.path));
        port.close();
        QVERIFY(port.open(sim.path));
        port.send("#CMDSY\r\n#CEPRD\t0400\t05\t6B\r\n");
        QTRY_COMPARE_WITH_TIMEOUT(port.received,
                                  QByteArray("#CMDOK\r\n#CEPDT\t0400\t05\t2112345670\t67\r\n"),
                                  kTimeoutMs);

        QVERIFY(!sim.done);
        if (detection == PtyServer::ClientDetection::Auto) {
            QCOMPARE(sim.server.clientCloses(), 4);  // every close seen, however quick
        }
        sim.stopAndJoin();
        QCOMPARE(sim.reason.load(), PtyServer::StopReason::Stopped);
    }

    void stopsWithoutClient_data() { addDetectionRows(); }
    void stopsWithoutClient() {
        QFETCH(PtyServer::ClientDetection, detection);
        PtyServer server{SimOptions{}};
        server.setClientDetection(detection);
        QCOMPARE(server.open(), PtyServer::OpenStatus::Ok);
        server.stop();  // before serve(): not lost
        QCOMPARE(server.serve(), PtyServer::StopReason::Stopped);

        ServerThread sim(SimOptions{}, detection);
        QVERIFY(sim.opened);
        sim.stopAndJoin();
        QCOMPARE(sim.reason.load(), PtyServer::StopReason::Stopped);
    }

    // The radio goes away after the last read or write it was told to take, and the answer
    // to a last read still reaches the program.
    void exitsAfterTheLastRequest_data() {
        QTest::addColumn<PtyServer::ClientDetection>("detection");
        QTest::addColumn<int>("exitAfterReads");
        QTest::addColumn<int>("exitAfterWrites");
        QTest::addColumn<QList<Exchange>>("exchanges");
        QTest::addColumn<PtyServer::StopReason>("reason");
        const QList<Exchange> read{{"#CMDSY\r\n#CEPRD\t0420\t01\t6D\r\n",
                                    "#CMDOK\r\n#CEPDT\t0420\t01\t00\t62\r\n"}};
        const QList<Exchange> write{{"#CMDSY\r\n", "#CMDOK\r\n"},
                                    {"#CEPWR\t0405\t01\t07\t77\r\n", "#CMDOK\r\n"}};
        for (const auto& [name, detection] : kDetections) {
            QTest::addRow("last read, %s", name)
                << detection << 1 << 0 << read << PtyServer::StopReason::ExitAfterReads;
            QTest::addRow("last write, %s", name)
                << detection << 0 << 1 << write << PtyServer::StopReason::ExitAfterWrites;
        }
    }
    void exitsAfterTheLastRequest() {
        QFETCH(PtyServer::ClientDetection, detection);
        QFETCH(int, exitAfterReads);
        QFETCH(int, exitAfterWrites);
        QFETCH(QList<Exchange>, exchanges);
        QFETCH(PtyServer::StopReason, reason);
        SimOptions options;
        options.exitAfterReads = exitAfterReads;
        options.exitAfterWrites = exitAfterWrites;
        ServerThread sim(options, detection);
        QVERIFY(sim.opened);
        Port port;
        QVERIFY(port.open(sim.path));
        for (const Exchange& exchange : exchanges) {
            port.send(exchange.sent);
            QTRY_COMPARE_WITH_TIMEOUT(port.received, exchange.receivedSoFar, kTimeoutMs);
        }
        QTRY_VERIFY_WITH_TIMEOUT(sim.done, kTimeoutMs);
        QCOMPARE(sim.reason.load(), reason);
    }

    void noiseLeavesLinesWhole() {
        SimOptions options;
        options.noise = true;
        options.seed = 1;
        ServerThread sim(options, PtyServer::ClientDetection::Auto);
        QVERIFY(sim.opened);
        Port port;
        QVERIFY(port.open(sim.path));
        QTRY_VERIFY_WITH_TIMEOUT(port.received.size() > 100, kTimeoutMs);  // noise while idle
        port.send("#CMDSY\r\n#CEPRD\t0400\t05\t6B\r\n");
        QTRY_VERIFY_WITH_TIMEOUT(
            port.received.contains("#CMDOK\r\n#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n") ||
                (port.received.contains("#CMDOK\r\n") &&
                 port.received.contains("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n")),
            kTimeoutMs);
    }
};

QTEST_GUILESS_MAIN(TestPtyServer)
#include "tst_pty_server.moc"
