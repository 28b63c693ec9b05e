// Runs the real radio-sim executable (path in $RADIO_SIM) and talks to it over its pty with
// QSerialPort: the independent check of the executable's command line and bytes.

#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "fleet_sim.h"
#include "protocol/frame.h"
#include "radio/eeprom_map.h"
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

// One step of a fleet's story, told by the test to the simulator or checked on the port:
//   "plug [DIGITS] [FAULT ...]",      control lines, each waited for
//   "plug back N", "unplug"
//   "answers FIELD"                   the radio syncs and reads FIELD (ten hex digits) at 0400
//   "write FIELD"                     the MMSI field written (the radio must be in CP mode)
//   "write FIELD ignored"             the same, and the radio does not apply it
//   "silent"                          a sync and a read reach no radio, and nothing answers
//   "stopped"                         a sync and a read reach a radio that stopped, and
//                                     nothing answers
//   "not in CP mode"                  a read without a sync is ignored by the radio
void fleetStep(FleetSim& sim, Port& port, const QString& step) {
    using namespace pelora;
    const QStringList words = step.split(u' ');
    const QByteArray argument = words.value(1).toLatin1();
    const QByteArray readMmsi = eepromLine(eep::kReadRequest, EpAddr_Mmsi, EpLen_Mmsi);
    // Sends @p bytes and waits until the log notes @p lines more received lines with @p note.
    const auto sendAndAwaitNotes = [&](const QByteArray& bytes, const char* note, int lines) {
        const qsizetype before = sim.traceCount(note);
        port.send(bytes);
        QTRY_VERIFY_WITH_TIMEOUT(sim.traceCount(note) >= before + lines, kTimeoutMs);
    };
    port.received.clear();
    if (words.first() == "plug" && argument == "back") {
        QVERIFY2(sim.plugBack(words.value(2).toInt()), qPrintable(step));
    } else if (words.first() == "plug") {
        const bool withMmsi = !argument.isEmpty() && words[1].front().isDigit();
        QByteArrayList faults;
        for (const QString& fault : words.sliced(withMmsi ? 2 : 1)) {
            faults.append(fault.toLatin1());
        }
        QVERIFY2(sim.plug(withMmsi ? argument : QByteArray(), faults), qPrintable(step));
    } else if (step == "unplug") {
        QVERIFY(sim.unplug());
    } else if (step.startsWith("answers ")) {
        port.send(specialCommandLine(cmd::kSync));
        QTRY_COMPARE_WITH_TIMEOUT(port.received, specialCommandLine(cmd::kOk), kTimeoutMs);
        port.received.clear();
        port.send(readMmsi);
        QTRY_COMPARE_WITH_TIMEOUT(
            port.received, eepromLine(eep::kAnswer, EpAddr_Mmsi, EpLen_Mmsi, argument), kTimeoutMs);
    } else if (step.startsWith("write ")) {
        const bool applied = !step.endsWith(" ignored");
        sendAndAwaitNotes(eepromLine(eep::kWriteRequest, EpAddr_Mmsi, EpLen_Mmsi, argument),
                          applied ? "(applied" : "(ignored", 1);
    } else if (step == "silent") {
        sendAndAwaitNotes(specialCommandLine(cmd::kSync) + readMmsi, "(no radio on the line)", 2);
        QCOMPARE(port.received, QByteArray());
    } else if (step == "stopped") {
        sendAndAwaitNotes(specialCommandLine(cmd::kSync) + readMmsi, "(ignored: stopped", 2);
        QCOMPARE(port.received, QByteArray());
    } else if (step == "not in CP mode") {
        sendAndAwaitNotes(readMmsi, "(ignored: not in CP mode)", 1);
        QCOMPARE(port.received, QByteArray());
    } else {
        QFAIL(qPrintable("unknown step " + step));
    }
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

    // A fleet on one port that stays open: each radio plugged is new, with an EEPROM and
    // faults of its own, a radio plugged back is as it was when it left, and when a radio
    // leaves the log says what it held.
    void fleetPlugsAndUnplugsRadios_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("unplugged");
        const QString blank = "mmsi=blank wc=00 ec=00 writes=0";
        QTest::newRow("no radio before the first plug")
            << QStringList{"silent", "plug", "answers FFFFFFFFFF"} << QStringList{blank};
        QTest::newRow("nothing answers once unplugged")
            << QStringList{"plug", "answers FFFFFFFFFF", "unplug", "silent"} << QStringList{blank};
        QTest::newRow("a radio plugged with an MMSI holds it")
            << QStringList{"plug 431234560", "answers 4312345600"}
            << QStringList{"mmsi=431234560 wc=00 ec=00 writes=0"};
        QTest::newRow("a radio written and unplugged: the next one is blank")
            << QStringList{"plug", "answers FFFFFFFFFF", "write 2112345670", "unplug",
                           "plug", "answers FFFFFFFFFF"}
            << QStringList{"mmsi=211234567 wc=00 ec=00 writes=1", blank};
        QTest::newRow("a plug takes the place of the radio on the line")
            << QStringList{"plug 431234560", "answers 4312345600", "plug", "answers FFFFFFFFFF"}
            << QStringList{"mmsi=431234560 wc=00 ec=00 writes=0", blank};
        QTest::newRow("a new radio is not in CP mode")
            << QStringList{"plug", "answers FFFFFFFFFF", "unplug", "plug", "not in CP mode"}
            << QStringList{blank, blank};
        QTest::newRow("a field that holds no MMSI is logged as stored")
            << QStringList{"plug", "answers FFFFFFFFFF", "write 21123FFFFF"}
            << QStringList{"mmsi=21123FFFFF wc=00 ec=00 writes=1"};
        QTest::newRow("a radio plugged back holds what was written into it, out of CP mode")
            << QStringList{"plug", "answers FFFFFFFFFF", "write 2112345670",
                           "plug 431234560", "answers 4312345600", "write 3669999990",
                           "plug back 1", "not in CP mode", "answers 2112345670",
                           "plug back 2", "answers 3669999990"}
            << QStringList{"mmsi=211234567 wc=00 ec=00 writes=1",
                           "mmsi=366999999 wc=00 ec=00 writes=1",
                           "mmsi=211234567 wc=00 ec=00 writes=1",
                           "mmsi=366999999 wc=00 ec=00 writes=1"};
        QTest::newRow("a radio's own drop-write-address applies to it alone, also plugged back")
            << QStringList{"plug drop-write-address=0400", "answers FFFFFFFFFF",
                           "write 2112345670 ignored", "plug", "answers FFFFFFFFFF",
                           "write 2112345670", "plug back 1", "answers FFFFFFFFFF",
                           "write 2112345670 ignored"}
            << QStringList{blank, "mmsi=211234567 wc=00 ec=00 writes=1", blank};
        QTest::newRow("stop-after-writes: the first writes, then nothing until plugged back")
            << QStringList{"plug stop-after-writes=2", "answers FFFFFFFFFF", "write 1111111110",
                           "write 2222222220", "write 3333333330 ignored", "stopped",
                           "plug back 1", "answers 2222222220", "write 3333333330",
                           "answers 3333333330"}
            << QStringList{"mmsi=222222222 wc=00 ec=00 writes=2",
                           "mmsi=333333333 wc=00 ec=00 writes=3"};
    }
    void fleetPlugsAndUnplugsRadios() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, unplugged);
        FleetSim sim({"--trace"});
        Port port;
        QVERIFY(port.open(sim.path));
        for (const QString& step : steps) {
            fleetStep(sim, port, step);
            if (QTest::currentTestFailed()) {
                qWarning() << "at step" << step;
                return;
            }
        }
        port.close();
        QCOMPARE(sim.terminate(), 0);
        QCOMPARE(sim.unpluggedRadios(), unplugged);
    }

    // Control lines that are not commands are said and change nothing.
    void fleetRefusesBadCommands() {
        FleetSim sim({"--trace"});
        Port port;
        QVERIFY(port.open(sim.path));
        QVERIFY(sim.plug("431234560"));
        for (const QByteArray line :
             {"plug 12345", "unplug now", "bogus", "plug drop-write", "plug back 2"}) {
            const qsizetype before = sim.traceCount("warning: ");
            sim.send(line);
            QTRY_VERIFY_WITH_TIMEOUT(sim.traceCount("warning: ") > before, kTimeoutMs);
        }
        fleetStep(sim, port, "answers 4312345600");
        QVERIFY(sim.unplug());
        const qsizetype before = sim.traceCount("warning: unplug: no radio is plugged");
        sim.send("unplug");
        QTRY_VERIFY_WITH_TIMEOUT(sim.traceCount("warning: unplug: no radio is plugged") > before,
                                 kTimeoutMs);
        port.close();
        QCOMPARE(sim.terminate(), 0);
        QCOMPARE(sim.unpluggedRadios(), QStringList{"mmsi=431234560 wc=00 ec=00 writes=0"});
    }

    void badOptionsExitWithCode2_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("short MMSI") << QStringList{"--mmsi", "12345"};
        QTest::newRow("WC not hex") << QStringList{"--wc", "XYZ"};
        QTest::newRow("bad address") << QStringList{"--omit-address", "4"};
        QTest::newRow("unknown option") << QStringList{"--bogus"};
        QTest::newRow("a fleet with --mmsi") << QStringList{"--fleet", "--mmsi", "211234567"};
        QTest::newRow("a fleet with --eeprom")
            << QStringList{"--fleet", "--eeprom", "radio.eeprom"};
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
