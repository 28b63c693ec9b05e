// Runs the real radio-sim executable (path in $RADIO_SIM) and talks to it over its pty with
// QSerialPort: the independent check of the executable's command line and bytes.

#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "serial_test_port.h"
#include "sim_process.h"

namespace {

constexpr int kTimeoutMs = SimProcess::kTimeoutMs;

/// A serial port that collects everything it receives.
using Port = SerialTestPort;

// The radio answers "#CMDSY", then the read of its blank MMSI field.
void syncThenReadBlankMmsi(Port& port) {
    port.send("#CMDSY\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(port.received, QByteArray("#CMDOK\r\n"), kTimeoutMs);
    port.received.clear();
    port.send("#CEPRD\t0400\t05\t6B\r\n");
    QTRY_COMPARE_WITH_TIMEOUT(port.received, QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n"),
                              kTimeoutMs);
}

}  // namespace

class TestRadioSimProcess : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(!qEnvironmentVariableIsEmpty("RADIO_SIM"), "RADIO_SIM is not set");
    }

    void syncReadAndReopen() {
        SimProcess sim({});
        QVERIFY2(sim.path.startsWith("/dev/"), qPrintable(sim.path));
        Port port;
        QVERIFY(port.open(sim.path));

        syncThenReadBlankMmsi(port);
        if (QTest::currentTestFailed()) {
            return;
        }

        // Closing the port leaves CP mode: a read is ignored until "#CMDSY" again. Were it
        // answered, its answer would come before the "#CMDOK".
        port.close();
        QVERIFY(port.open(sim.path));
        port.send("#CEPRD\t0400\t05\t6B\r\n");
        syncThenReadBlankMmsi(port);
        if (QTest::currentTestFailed()) {
            return;
        }

        port.close();
        QCOMPARE(sim.terminate(), 0);
    }

    void eepromFilePersistsWrites() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QStringList args{"--mmsi", "211234567", "--eeprom", dir.filePath("radio.eeprom")};
        {
            SimProcess sim(args);
            Port port;
            QVERIFY(port.open(sim.path));
            port.send("#CMDSY\r\n");
            QTRY_COMPARE_WITH_TIMEOUT(port.received, QByteArray("#CMDOK\r\n"), kTimeoutMs);
            port.received.clear();
            port.send("#CEPRD\t0400\t05\t6B\r\n");
            QTRY_COMPARE_WITH_TIMEOUT(
                port.received, QByteArray("#CEPDT\t0400\t05\t2112345670\t67\r\n"), kTimeoutMs);
            port.received.clear();
            port.send("#CEPWR\t0400\t05\t3669999990\t72\r\n");
            port.send("#CEPRD\t0400\t05\t6B\r\n");
            QTRY_COMPARE_WITH_TIMEOUT(
                port.received, QByteArray("#CEPDT\t0400\t05\t3669999990\t67\r\n"), kTimeoutMs);
            port.close();
            QCOMPARE(sim.terminate(), 0);
        }
        {
            SimProcess sim(args);  // the file wins over --mmsi
            Port port;
            QVERIFY(port.open(sim.path));
            port.send("#CMDSY\r\n");
            port.send("#CEPRD\t0400\t05\t6B\r\n");
            QTRY_COMPARE_WITH_TIMEOUT(port.received,
                                      QByteArray("#CMDOK\r\n#CEPDT\t0400\t05\t3669999990\t67\r\n"),
                                      kTimeoutMs);
            port.close();
            QCOMPARE(sim.terminate(), 0);
        }
    }

    void badOptionsExitWithCode2_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("short MMSI") << QStringList{"--mmsi", "12345"};
        QTest::newRow("WC not hex") << QStringList{"--wc", "XYZ"};
        QTest::newRow("bad address") << QStringList{"--omit-address", "4"};
        QTest::newRow("unknown option") << QStringList{"--bogus"};
    }
    void badOptionsExitWithCode2() {
        QFETCH(QStringList, args);
        QProcess process;
        process.start(qEnvironmentVariable("RADIO_SIM"), args);
        QVERIFY(process.waitForFinished(kTimeoutMs));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 2);
        QVERIFY(process.readAllStandardOutput().isEmpty());
        QVERIFY(process.readAllStandardError().startsWith("radio-sim: "));
    }
};

QTEST_GUILESS_MAIN(TestRadioSimProcess)
#include "tst_radio_sim_process.moc"
