// Wire pacing: received bytes become lines, and outputs leave, at the pace of a 57600 baud
// line on the virtual clock.

#include <QTest>
#include <chrono>

#include "sim/wire.h"
#include "sim_test_helpers.h"

using namespace pelora::sim;
using namespace simtest;

class TestWire : public QObject {
    Q_OBJECT

private slots:
    void byteTime() {
        // 10 bits at 57600 baud.
        QCOMPARE(kByteTime.count(), 173611);
    }

    void receivedLineCompletesAfterItsWireTime() {
        WireReceiver rx;
        rx.push("#CEPRD\t0400\t05\t6B\r\n", t0);
        QVERIFY(rx.nextLineTime().has_value());
        // The CR is byte 18 of 19: the line is complete when it has arrived.
        QCOMPARE(microsBetween(t0, *rx.nextLineTime()), (18 * kByteTime).count() / 1000);
        QVERIFY(!rx.takeLine(t0 + 18 * kByteTime - 1ns).has_value());
        const auto line = rx.takeLine(t0 + 18 * kByteTime);
        QVERIFY(line.has_value());
        QCOMPARE(line->text, QByteArray("#CEPRD\t0400\t05\t6B"));
        QVERIFY(!rx.takeLine(t0 + 1s).has_value());  // the trailing LF makes no line
    }

    void receivedBytesQueueBehindEachOther() {
        WireReceiver rx;
        rx.push("#CMD", t0);
        rx.push("SY\r", t0 + 1ns);  // read right after: still behind the first four bytes
        QCOMPARE(microsBetween(t0, *rx.nextLineTime()), (7 * kByteTime).count() / 1000);
        rx.push("#CMDOK\r", t0 + 1s);  // after a pause: starts when read
        QVERIFY(rx.takeLine(t0 + 7 * kByteTime).has_value());
        QCOMPARE(rx.nextLineTime().value() - (t0 + 1s), 7 * kByteTime);
        rx.reset();
        QVERIFY(!rx.nextLineTime().has_value());
    }

    void transmittedBytesLeaveAtLinePace() {
        WireTransmitter tx;
        tx.reset(t0);
        tx.enqueue(Output{Output::Kind::Line, t0, "#CMDOK\r\n", false});
        QCOMPARE(tx.takeDue(t0 + kByteTime - 1ns).bytes, QByteArray());
        QCOMPARE(tx.nextDue(t0).value() - t0, kByteTime);
        WireTransmitter::Sent sent = tx.takeDue(t0 + 3 * kByteTime);
        QCOMPARE(sent.bytes, QByteArray("#CM"));
        QVERIFY(sent.lines.empty());
        sent = tx.takeDue(t0 + 8 * kByteTime);
        QCOMPARE(sent.bytes, QByteArray("DOK\r\n"));
        QCOMPARE(sent.lines, std::vector<QByteArray>{"#CMDOK\r\n"});
        QVERIFY(!tx.nextDue(t0 + 8 * kByteTime).has_value());

        // A later output waits for its time, then follows at line pace.
        tx.enqueue(Output{Output::Kind::Line, t0 + 1s, "#CMDSM\r\n", true});
        QCOMPARE(tx.nextDue(t0 + 9 * kByteTime).value() - (t0 + 1s), kByteTime);
        QCOMPARE(tx.takeDue(t0 + 1s).bytes, QByteArray());
        sent = tx.takeDue(t0 + 1s + 8 * kByteTime);
        QCOMPARE(sent.bytes, QByteArray("#CMDSM\r\n"));
        QVERIFY(sent.exitReached);
    }

    void outputsQueueBehindEachOther() {
        WireTransmitter tx;
        tx.reset(t0);
        tx.enqueue(Output{Output::Kind::Line, t0, "#CMDOK\r\n", false});
        tx.enqueue(Output{Output::Kind::Flood, t0, QByteArray(10, 'x'), false});
        tx.enqueue(Output{Output::Kind::Line, t0, "#CMDSM\r\n", false});
        const WireTransmitter::Sent sent = tx.takeDue(t0 + 26 * kByteTime);
        QCOMPARE(sent.bytes, QByteArray("#CMDOK\r\n") + QByteArray(10, 'x') + "#CMDSM\r\n");
        QCOMPARE(sent.lines, (std::vector<QByteArray>{"#CMDOK\r\n", "#CMDSM\r\n"}));
        QVERIFY(!tx.reset(t0 + 1s));
    }

    void noiseFillsTheIdleLineAndEndsAtACrBeforeALine() {
        WireTransmitter tx(kByteTime, 7);
        tx.setNoise(true);
        tx.reset(t0);
        QCOMPARE(tx.takeDue(t0 + 100 * kByteTime).bytes.size(), 100);
        tx.enqueue(Output{Output::Kind::Line, t0 + 150 * kByteTime, "#CMDOK\r\n", false});
        const WireTransmitter::Sent sent = tx.takeDue(t0 + 200 * kByteTime);
        QCOMPARE(sent.bytes.size(), 100);
        QCOMPARE(sent.bytes.mid(50, 9), QByteArray("\r#CMDOK\r\n"));
        QCOMPARE(sent.lines, std::vector<QByteArray>{"#CMDOK\r\n"});
        // After a long stall the line catches up at most kMaxNoiseCatchUp worth of bytes.
        const qsizetype catchUp = tx.takeDue(t0 + 10s).bytes.size();
        QVERIFY(catchUp <= WireTransmitter::kMaxNoiseCatchUp / kByteTime + 1);
    }
};

QTEST_GUILESS_MAIN(TestWire)
#include "tst_wire.moc"
