/*
 * Drives the link through a fake port: received bytes are joined into lines, checked, answered or
 * handed on, and sent strings go out with a time limit. Bytes injected into the port take the same
 * path as real input, and the tests then look at the replies, the OK flag, the fields and the
 * recorded exchanges. Waits run the event loop, so timers can play the radio or the user
 * meanwhile. A test can supply the tick count and the driver's count of unsent bytes, which makes
 * wraps and a stuck output repeatable.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "fake_port.h"
#include "protocol/errors.h"
#include "protocol/exchange_ring.h"
#include "protocol/link.h"

using namespace pelora;

namespace {

// Ends with CR alone, since that is what completes a line; LF is dropped.
const QByteArray kBlankAnswer = "#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r";
const QByteArray kSumMismatch = "#CMDSM\r\n";

// A link on a fake port that records every EEPROM answer handed on.
struct Bench {
    // Declared before the link, so it is destroyed after it and the link does not outlive its
    // port.
    FakePort port;
    Link link;
    QList<QByteArray> answers;  // data fields of the answers handed on

    explicit Bench(TickSource ticks = systemTickSource()) : link(std::move(ticks)) {
        link.attach(&port);
        // Field 3 is the data, after command, address and length: here FFFFFFFFFF. The handler
        // keeps a pointer to this Bench, which must therefore stay where it is.
        link.setEepromAnswerHandler([this](const RxFields& f) { answers.append(f[3]); });
    }
};

}  // namespace

class TestLink : public QObject {
    Q_OBJECT

private slots:
    void receivedLinesAreDispatched_data() {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QByteArray>("replies");
        QTest::addColumn<bool>("cmdOk");
        QTest::addColumn<QList<QByteArray>>("answers");
        using L = QList<QByteArray>;
        QTest::newRow("answer in one chunk") << L{kBlankAnswer} << QByteArray() << false
                                             << L{"FFFFFFFFFF"};
        // One chunk per byte, so a part of a line must survive from one read to the next.
        L bytes;
        for (char c : kBlankAnswer) {
            bytes.append(QByteArray(1, c));
        }
        QTest::newRow("answer split at every byte") << bytes << QByteArray() << false
                                                    << L{"FFFFFFFFFF"};
        // The LF sits inside the command; without it the line reads #CMDOK.
        QTest::newRow("LF dropped anywhere")
            << L{"#CMD\nOK\r"} << QByteArray() << true << L{};
        QTest::newRow("two answers, one chunk")
            << L{"#CEPDT\t0400\t05\t2112345670\t" + CalcCheckSum("#CEPDT\t0400\t05\t2112345670\t") +
                 "\r" + kBlankAnswer}
            << QByteArray() << false << L{"2112345670", "FFFFFFFFFF"};
        // The damaged line draws the complaint, but the good one before it is still handed on.
        QTest::newRow("good then damaged")
            << L{kBlankAnswer + "#CEPDT\t0400\t05\tFFFFFFFFFE\t64\r"} << kSumMismatch << false
            << L{"FFFFFFFFFF"};
        QTest::newRow("hash alone") << L{"#\r"} << kSumMismatch << false << L{};
        QTest::newRow("lower-case checksum") << L{"#CEPDT\t0405\t01\t00\t3e\r"} << kSumMismatch
                                             << false << L{};
        // A line must begin with a hash. Others are dropped without a complaint, even with an OK
        // inside.
        QTest::newRow("no hash: ignored") << L{"x#CMDOK\r", "CEPDT\r"} << QByteArray() << false
                                          << L{};
        QTest::newRow("empty lines") << L{"\r\r\n\r"} << QByteArray() << false << L{};
        // The link answers a sync with OK, but its own OK must not set the flag for a received
        // one.
        QTest::newRow("sync is answered") << L{"#CMDSY\r"} << QByteArray("#CMDOK\r\n") << false
                                          << L{};
        // The OK is recognised although it does not open the line.
        QTest::newRow("ok and un in one line") << L{"#CMDUN#CMDOK\r"} << QByteArray() << true
                                               << L{};
        // The flag does not last: the answer that follows the OK clears it again.
        QTest::newRow("ok then an answer") << L{"#CMDOK\r" + kBlankAnswer} << QByteArray()
                                           << false << L{"FFFFFFFFFF"};
        // The checksum is right, so no complaint goes out, but a request is no answer and does not
        // reach the handler.
        QTest::newRow("echoed request: split only")
            << L{"#CEPRD\t0400\t05\t6B\r"} << QByteArray() << false << L{};
    }
    void receivedLinesAreDispatched() {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QByteArray, replies);
        QFETCH(bool, cmdOk);
        QFETCH(QList<QByteArray>, answers);
        Bench bench;
        for (const QByteArray& chunk : chunks) {
            bench.port.inject(chunk);
        }
        QCOMPARE(bench.port.takeWritten(), replies);
        QCOMPARE(bench.link.CmdOkFlag(), cmdOk);
        QCOMPARE(bench.answers, answers);
        // No bytes of a finished line may stay behind, or they would spoil the next one.
        QVERIFY(bench.link.ReceiveData().isEmpty());
    }

    void failedLineLeavesFieldsAlone() {
        Bench bench;
        bench.port.inject("#CEPDT\t0405\t01\t7F\t" + CalcCheckSum("#CEPDT\t0405\t01\t7F\t") + "\r");
        const RxFields before = bench.link.RxCmdPrm();
        // The right checksum is 64, so this line fails and must not touch the fields of the last
        // good one.
        bench.port.inject("#CEPDT\t0400\t05\tFFFFFFFFFF\t65\r");
        QCOMPARE(bench.link.RxCmdPrm(), before);
        // Proves that the first line did fill the fields; otherwise two untouched sets would
        // compare equal.
        QCOMPARE(bench.link.RxCmdPrm()[3], QByteArray("7F"));
    }

    void overlongLineIsDroppedUpToItsCr() {
        Bench bench;
        // Exactly the longest line is still held in full; the limit cuts in with the next byte.
        bench.port.inject(QByteArray(LineAssembler::kMaxLineLength, 'A'));
        QCOMPARE(bench.link.ReceiveData().size(), LineAssembler::kMaxLineLength);
        // A megabyte without a CR: the buffer must not grow with it.
        bench.port.inject(QByteArray(1 << 20, '#'));
        QVERIFY(bench.link.ReceiveData().size() <= LineAssembler::kMaxLineLength);
        // The CR ends the dropped line, and the answer after it must be read as usual.
        bench.port.inject("tail\r" + kBlankAnswer);
        QCOMPARE(bench.port.takeWritten(), QByteArray());  // the tail is no line of its own
        QCOMPARE(bench.answers, QList<QByteArray>{"FFFFFFFFFF"});
    }

    // Bytes that arrive while a reply drains are handled after it, in order, and none stay
    // unread although Qt raises no new readyRead inside the nested wait.
    void bytesArrivingWhileAReplyDrainsAreHandledAfterIt() {
        FakePort port;
        Link link;
        bool driverBusy = true;
        // Reports one unsent byte until the timer clears driverBusy, which keeps the reply
        // draining.
        link.attach(&port, [&] { return driverBusy ? qint64(1) : qint64(0); });
        // Fires inside the wait for the first reply: a whole sync and the first ten bytes of an
        // answer.
        QTimer::singleShot(5, [&] { port.inject("#CMDSY\r" + kBlankAnswer.first(10)); });
        QTimer::singleShot(30, [&] { driverBusy = false; });
        // The bad line starts the reply, and this call returns when the wait is over. The checks
        // follow with no further event loop, so the late bytes must have been handled by then.
        port.inject("#\r");
        // The complaint comes first, then the OK for the sync that arrived during it.
        QCOMPARE(port.takeWritten(), kSumMismatch + "#CMDOK\r\n");
        QCOMPARE(link.ReceiveData(), kBlankAnswer.first(10));
    }

    void emptySendWritesNothingAndClearsFlag() {
        Bench bench;
        bench.port.inject("#CMDOK\r");
        QVERIFY(bench.link.CmdOkFlag());
        // Even a send without bytes starts a new exchange, so an older OK must no longer count.
        bench.link.SendString("");
        QVERIFY(!bench.link.CmdOkFlag());
        QCOMPARE(bench.port.takeWritten(), QByteArray());
    }

    void stuckOutputRaisesWriteTimeout() {
        FakePort port;
        Link link;
        // The driver never gets rid of its last byte, so the drain cannot finish.
        link.attach(&port, [] { return qint64(1); });
        QElapsedTimer clock;
        clock.start();
        try {
            link.SendString("#CMDSY\r\n");
            QFAIL("a stuck port must not drain");
        } catch (const PortError& error) {
            QCOMPARE(error.kind(), PortError::Kind::Timeout);
        }
        // The limit is at least one second plus 100 ms for each byte: the line has 8 bytes, CR and
        // LF included, which makes 1800 ms.
        QVERIFY(clock.elapsed() >= 1000 + 8 * 100);
    }

    void sendOnClosedPortIsAPortError() {
        // No port is attached at all; that must be reported as an error, not ignored.
        Link link;
        QVERIFY_THROWS_EXCEPTION(PortError, link.SendString("#CMDSY\r\n"));
    }

    void deadlineTest_data() {
        QTest::addColumn<quint32>("now");
        QTest::addColumn<quint32>("deadline");
        QTest::addColumn<bool>("passed");
        // A deadline has passed only once the tick count is beyond it.
        QTest::newRow("equal: not yet") << 1000u << 1000u << false;
        QTest::newRow("one later") << 1001u << 1000u << true;
        // The tick count is 32 bits wide and wraps. Here the deadline lies 0x60 = 96 ticks ahead,
        // though it is the smaller number.
        QTest::newRow("before wrap, deadline after") << 0xFFFFFFF0u << 0x00000050u << false;
        // The reverse: the deadline was 0x61 = 97 ticks ago, though it is the larger number. A
        // plain comparison would get both rows wrong.
        QTest::newRow("after wrap, deadline before") << 0x00000051u << 0xFFFFFFF0u << true;
    }
    void deadlineTest() {
        QFETCH(quint32, now);
        QFETCH(quint32, deadline);
        QFETCH(bool, passed);
        // The tick source returns the row's fixed value, so the result does not depend on the real
        // clock.
        Link link([&] { return now; });
        QCOMPARE(link.Timeout_Chk(deadline), passed);
    }

    void waitAcrossTheWrapLastsItsTime() {
        QElapsedTimer clock;
        clock.start();
        // Starts at 0xFFFFFFD7; 100 ticks later is 0x3B, so the end of the wait is numerically
        // below its start.
        const quint32 offset = 0xFFFFFFFFu - 40;  // the tick count wraps 40 ms into the wait
        Link link([&] { return offset + static_cast<quint32>(clock.elapsed()); });
        link.WaitSlp(100);
        // A wait that misread the wrap would end at once, or some 49 days later.
        QVERIFY2(clock.elapsed() >= 100, "ended before its time");
    }

    void waitsPumpEvents() {
        Link link;
        bool ran = false;
        // Can fire only if the wait runs the event loop, since nothing else does so here.
        QTimer::singleShot(10, [&] { ran = true; });
        link.WaitSlp(50);
        QVERIFY(ran);
    }

    void endedLinkEndsWaits() {
        Link link;
        // Called from inside the wait below, which must then throw in its caller instead of
        // lasting the full minute.
        QTimer::singleShot(10, &link, [&link] { link.endWaits(SequenceEnded::Reason::Stopped); });
        try {
            link.WaitSlp(60000);
            QFAIL("the wait did not end");
        } catch (const SequenceEnded& ended) {
            QCOMPARE(ended.reason(), SequenceEnded::Reason::Stopped);  // says who ended it
        }
    }

    // The radio's OK counts only after the second sync: CP-mode entry clears the flag before
    // each one.
    // Every line that crossed, in order, written out as text and read back byte for byte.
    void exchangesAreKeptAsTheyCrossed_data() {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QList<QByteArray>>("expected");  // "<" received or ">" sent, then bytes
        using L = QList<QByteArray>;
        // The hash and the As fill the limit exactly; CR and LF come on top. The line is complete
        // but has no valid checksum, hence the complaint.
        const QByteArray longest = "#" + QByteArray(LineAssembler::kMaxLineLength - 1, 'A') + "\r\n";
        QTest::newRow("the longest line") << L{longest} << L{"<" + longest, ">" + kSumMismatch};
        L bytes;
        for (char c : kBlankAnswer) {
            bytes.append(QByteArray(1, c));
        }
        QTest::newRow("a line split at every byte") << bytes << L{"<" + kBlankAnswer};
        QTest::newRow("CR and LF in two reads") << L{"#CMDOK\r", "\n"} << L{"<#CMDOK\r\n"};
        // The reply goes out between CR and LF, yet the LF must still join the line it ends, ahead
        // of the reply in the record.
        QTest::newRow("CR and LF in two reads, the reply between them")
            << L{"#CMDSY\r", "\n"} << L{"<#CMDSY\r\n", ">#CMDOK\r\n"};
        QTest::newRow("non-ASCII bytes")
            << L{"#\x80\xFF\xE3\x81\x82\r"} << L{"<#\x80\xFF\xE3\x81\x82\r", ">" + kSumMismatch};
        // The length 13 is given because the text starts with NUL. The backslash and x41 are four
        // characters of data and must not come back as the letter A.
        QTest::newRow("control characters and a backslash")
            << L{QByteArray("\x00\x01\x1B[2J\\x41\t\n\r", 13)}
            << L{"<" + QByteArray("\x00\x01\x1B[2J\\x41\t\n\r", 13)};
        // Both lines came in one read, so both are recorded before the reply to the first.
        QTest::newRow("two lines in one read, then the reply")
            << L{"#CMDSY\r\n#CMDOK\r\n"} << L{"<#CMDSY\r\n", "<#CMDOK\r\n", ">#CMDOK\r\n"};
        // An unfinished line is recorded too, as one entry that grows with each read.
        QTest::newRow("a line still without its CR") << L{"#CEP", "DT\t04"} << L{"<#CEPDT\t04"};
        // Ten bytes more than an entry can hold: the record splits in two and loses nothing,
        // although the line itself is too long to be handled.
        const QByteArray flood(ExchangeRing::kMaxEntryBytes + 10, 'x');
        QTest::newRow("a run longer than any line, kept whole in pieces")
            << L{flood + "\r"}
            << L{"<" + flood.first(ExchangeRing::kMaxEntryBytes), "<" + QByteArray(10, 'x') + "\r"};
    }
    void exchangesAreKeptAsTheyCrossed() {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QList<QByteArray>, expected);
        const QDateTime start = QDateTime::currentDateTime();
        Bench bench;
        for (const QByteArray& read : reads) {
            bench.port.inject(read);
        }
        QList<QByteArray> crossed;
        // One millisecond before the start, so the first entry is held to the same order check as
        // the rest.
        QDateTime previous = start.addMSecs(-1);
        for (const Exchange& exchange : bench.link.exchanges().exchanges()) {
            // As the trace writes it: time, arrow, escaped bytes.
            const QStringList parts = exchangeLine(exchange).split(u' ');
            QCOMPARE(parts.size(), 3);
            // The time is written with milliseconds; a coarser format would not compare equal to
            // the entry.
            const QDateTime time = QDateTime::fromString(parts[0], Qt::ISODateWithMs);
            QCOMPARE(time, exchange.time);
            QVERIFY(time >= previous && time <= QDateTime::currentDateTime());
            previous = time;
            const auto bytes = unescapedBytes(parts[2].toLatin1());
            QVERIFY(bytes);
            // Puts the direction in front of the bytes, so one comparison covers order, direction
            // and content.
            crossed.append((parts[1] == u"->" ? ">" : "<") + *bytes);
        }
        QCOMPARE(crossed, expected);
    }

    void theLastFiveHundredLinesAreKept() {
        Bench bench;
        for (int i = 0; i < 600; ++i) {
            // The lines have no hash and draw no replies, which would take up places in the ring.
            bench.port.inject(QByteArray::number(i) + "\r");
        }
        const QList<Exchange> kept = bench.link.exchanges().exchanges();
        QCOMPARE(kept.size(), ExchangeRing::kCapacity);
        // 600 lines less the 500 kept: numbers 0 to 99 have gone, and 100 is the oldest.
        QCOMPARE(kept.first().bytes, QByteArray("100\r"));
        QCOMPARE(kept.last().bytes, QByteArray("599\r"));
        bench.link.SendString("#CMDSY\r\n");
        // Sent and received lines share the ring, so one sent line pushes out one more received
        // line.
        QCOMPARE(bench.link.exchanges().exchanges().first().bytes, QByteArray("101\r"));
        QCOMPARE(bench.link.exchanges().exchanges().last().bytes, QByteArray("#CMDSY\r\n"));
    }

    // okAfterSync says which sync the fake radio answers, and okDelayMs how long it takes.
    void cpModeEntry_data() {
        QTest::addColumn<int>("okAfterSync");
        QTest::addColumn<int>("okDelayMs");
        QTest::addColumn<bool>("entered");
        QTest::newRow("OK to the second sync: entered") << 2 << 20 << true;
        // The flag is cleared again before the second sync, so the early OK is lost and the wait
        // runs out.
        QTest::newRow("OK to the first sync: forgotten, time-out") << 1 << 10 << false;
    }
    void cpModeEntry() {
        QFETCH(int, okAfterSync);
        QFETCH(int, okDelayMs);
        QFETCH(bool, entered);
        Bench bench;
        int syncs = 0;
        // Plays the radio: each write is taken off the port and counted, so the next comparison
        // sees one command alone.
        connect(&bench.port, &QIODevice::bytesWritten, this, [&] {
            if (bench.port.takeWritten() == "#CMDSY\r\n" && ++syncs == okAfterSync) {
                // The OK comes from a timer, so it arrives while GotoCpMode is waiting and not in
                // the middle of its write.
                QTimer::singleShot(okDelayMs, [&] { bench.port.inject("#CMDOK\r"); });
            }
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(bench.link.GotoCpMode(), entered);
        // Both syncs go out in either case; an OK to the first does not cut the sequence short.
        QCOMPARE(syncs, 2);
        QCOMPARE(bench.link.SendData(), QByteArray("#CMDSY\r\n"));
        if (!entered) {
            // A refusal must come from waiting the full time, not from giving up early.
            QVERIFY(clock.elapsed() >= Link::kCpModeTimeoutMs);
        }
    }
};

// The waits and timers need an application object for their event loop, but no window.
QTEST_GUILESS_MAIN(TestLink)
#include "tst_link.moc"
