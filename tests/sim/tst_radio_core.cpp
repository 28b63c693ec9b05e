// RadioCore: what the simulated radio answers, line by line, and how its fault options act.
// Protocol bytes are spelled out literally here on purpose: this is the independent check.

#include <QTest>
#include <algorithm>
#include <chrono>

#include "protocol/frame.h"
#include "sim/eeprom_image.h"
#include "sim/radio_core.h"
#include "sim_test_helpers.h"

using namespace pelora::sim;
using namespace simtest;

namespace {

// Feeds lines to a RadioCore with an explicit arrival time and compares the outputs it queues, so
// no port, thread or real clock is involved. makeCore turns command-line options into a core with
// a connected client; enterCpMode then sends the sync that reads and writes depend on; answerTo
// passes one line in and drains the queue. Beyond the answer bytes, the tests look at state the
// core keeps: the image, CP mode, the counters and the changed flag. Cores are local to their
// test, so none of that state carries over.
RadioCore makeCore(const QStringList& args = {}) {
    const SimOptions options = optionsFrom(args);
    RadioCore core(options, initialImage(options), 1);
    core.clientConnected();
    return core;
}

/// The bytes of all outputs a line produces, concatenated.
QByteArray answerTo(RadioCore& core, QByteArrayView line, TimePoint now = t0) {
    // The line goes in without its CR LF, while the answers that come out carry theirs.
    core.lineReceived(line, now);
    QByteArray bytes;
    for (const Output& output : core.takeOutputs()) {
        bytes += output.bytes;
    }
    return bytes;
}

void enterCpMode(RadioCore& core) {
    QCOMPARE(answerTo(core, "#CMDSY"), QByteArray("#CMDOK\r\n"));
    QVERIFY(core.cpMode());
}

}  // namespace

class TestRadioCore : public QObject {
    Q_OBJECT

private slots:
    // --- the worked example ---------------------------------------------------------------
    void workedExampleBytes() {
        // The read request of the protocol description, 19 bytes.
        const QByteArray request = QByteArray::fromHex("23434550524409303430300930350936420D0A");
        QCOMPARE(request, QByteArray("#CEPRD\t0400\t05\t6B\r\n"));
        // The frame builder must give the same bytes as the literal request, checksum 6B included:
        // the XOR of every byte from the # through the tab before the checksum.
        QCOMPARE(pelora::eepromLine(pelora::eep::kReadRequest, "0400", "05"), request);

        RadioCore core = makeCore();
        enterCpMode(core);
        QCOMPARE(answerTo(core, request.chopped(2)),
                 QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n"));
    }

    // --- reads ------------------------------------------------------------------------------
    void readAnswers_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QByteArray>("answer");
        // A blank MMSI is five FF bytes; their ten F digits cancel out in the XOR, so only the
        // changed header and the extra tab turn 6B into 64.
        QTest::newRow("MMSI blank") << QStringList() << QByteArray("#CEPRD\t0400\t05\t6B")
                                    << QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n");
        // Nine digits go two to a byte, and a trailing 0 fills the fifth byte: 211234567 is stored
        // as 21 12 34 56 70.
        QTest::newRow("MMSI set") << QStringList{"--mmsi", "211234567"}
                                  << QByteArray("#CEPRD\t0400\t05\t6B")
                                  << QByteArray("#CEPDT\t0400\t05\t2112345670\t67\r\n");
        QTest::newRow("WC default") << QStringList() << QByteArray("#CEPRD\t0405\t01\t6A")
                                    << QByteArray("#CEPDT\t0405\t01\t00\t65\r\n");
        QTest::newRow("WC set") << QStringList{"--wc", "3C"} << QByteArray("#CEPRD\t0405\t01\t6A")
                                << QByteArray("#CEPDT\t0405\t01\t3C\t15\r\n");
        QTest::newRow("EC default") << QStringList() << QByteArray("#CEPRD\t0420\t01\t6D")
                                    << QByteArray("#CEPDT\t0420\t01\t00\t62\r\n");
        // The answer's digits are upper case whatever the option's were. Going from 00 to A5 turns
        // checksum 62 into 16, as 41 xor 35 is 74.
        QTest::newRow("EC set, lower case option")
            << QStringList{"--ec", "a5"} << QByteArray("#CEPRD\t0420\t01\t6D")
            << QByteArray("#CEPDT\t0420\t01\tA5\t16\r\n");
        QTest::newRow("other address reads FF")
            << QStringList() << QByteArray("#CEPRD\t0500\t02\t6D")
            << QByteArray("#CEPDT\t0500\t02\tFFFF\t62\r\n");
        // The length is hex, so 10 asks for 16 bytes; starting at FFF0 they end exactly at the
        // last address, FFFF, and the read is still answered.
        QTest::newRow("last row") << QStringList() << QByteArray("#CEPRD\tFFF0\t10\t1D")
                                  << QByteArray(
                                         "#CEPDT\tFFF0\t10\tFFFFFFFFFFFFFFFFFFFFFFFFFFFF"
                                         "FFFF\t12\r\n");
    }
    void readAnswers() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, request);
        QFETCH(QByteArray, answer);
        RadioCore core = makeCore(args);
        enterCpMode(core);
        // Arrives 5 ms after t0, so that the check on notBefore shows the answer timed from the
        // arrival of this line and not from the sync.
        core.lineReceived(request, t0 + 5ms);
        const std::vector<Output> outputs = core.takeOutputs();
        QCOMPARE(outputs.size(), size_t(1));
        QCOMPARE(outputs[0].bytes, answer);
        QVERIFY(outputs[0].kind == Output::Kind::Line);
        QCOMPARE(microsBetween(t0 + 5ms, outputs[0].notBefore), 0);
        QVERIFY(!outputs[0].exitAfterSent);
        QCOMPARE(core.answeredReads(), 1);
    }

    // 0x40, or 64 bytes, is the longest length answered; 0x41 is among the malformed lines below.
    void longestReadIsAnswered() {
        RadioCore core = makeCore();
        enterCpMode(core);
        const QByteArray answer = answerTo(core, "#CEPRD\t0400\t40\t6A");
        QVERIFY(answer.startsWith("#CEPDT\t0400\t40\tFFFFFFFFFF00FFFF"));
        QCOMPARE(answer.size(), 6 + 1 + 4 + 1 + 2 + 1 + 0x40 * 2 + 1 + 2 + 2);
        QVERIFY(pelora::checksumMatches(QByteArrayView(answer).chopped(2)));
    }

    // --- writes -----------------------------------------------------------------------------
    void writesApplied_data() {
        QTest::addColumn<QByteArray>("write");
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("readBack");
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("MMSI") << QByteArray("#CEPWR\t0400\t05\t3669999990\t72") << 0x0400
                              << QByteArray::fromHex("3669999990")
                              << QByteArray("#CEPRD\t0400\t05\t6B")
                              << QByteArray("#CEPDT\t0400\t05\t3669999990\t67\r\n");
        QTest::newRow("WC") << QByteArray("#CEPWR\t0405\t01\t07\t77") << 0x0405
                            << QByteArray::fromHex("07") << QByteArray("#CEPRD\t0405\t01\t6A")
                            << QByteArray("#CEPDT\t0405\t01\t07\t62\r\n");
    }
    void writesApplied() {
        QFETCH(QByteArray, write);
        QFETCH(int, address);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, readBack);
        QFETCH(QByteArray, answer);
        RadioCore core = makeCore();
        enterCpMode(core);
        QVERIFY(!core.takeImageChanged());
        QCOMPARE(answerTo(core, write), QByteArray());  // a write is not answered
        QCOMPARE(core.image().read(address, int(bytes.size())), bytes);
        QCOMPARE(core.appliedWrites(), 1);
        QVERIFY(core.takeImageChanged());
        // Taking the flag clears it, so one write is reported once.
        QVERIFY(!core.takeImageChanged());
        QCOMPARE(answerTo(core, readBack), answer);
    }

    // --- checksum mismatch ------------------------------------------------------------------
    void checksumMismatch_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("wrong digit") << QByteArray("#CEPRD\t0400\t05\t6C");
        // The same value as 6B, yet refused: the checksum is matched as upper-case text.
        QTest::newRow("lower-case checksum") << QByteArray("#CEPRD\t0400\t05\t6b");
        QTest::newRow("write, wrong checksum") << QByteArray("#CEPWR\t0400\t05\t2112345670\t00");
        // The checksum must be the last field: a valid 6B followed by another field is still a
        // mismatch.
        QTest::newRow("field after checksum") << QByteArray("#CEPRD\t0400\t05\t6B\tX");
        QTest::newRow("header only") << QByteArray("#");
        QTest::newRow("garbage after header") << QByteArray("#garbage");
    }
    void checksumMismatch() {
        QFETCH(QByteArray, line);
        RadioCore core = makeCore();
        enterCpMode(core);
        const EepromImage before = core.image();
        QCOMPARE(answerTo(core, line), QByteArray("#CMDSM\r\n"));
        QVERIFY(core.image() == before);
        QVERIFY(core.cpMode());
    }

    // --- outside CP mode ----------------------------------------------------------------------
    void nothingOutsideCpMode_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("read") << QByteArray("#CEPRD\t0400\t05\t6B");
        QTest::newRow("write") << QByteArray("#CEPWR\t0400\t05\t2112345670\t72");
        // In CP mode this line gets #CMDSM; outside it the bad checksum is passed over in silence.
        QTest::newRow("bad checksum") << QByteArray("#CEPRD\t0400\t05\t6C");
        QTest::newRow("other special command") << QByteArray("#CMDOK");
    }
    void nothingOutsideCpMode() {
        QFETCH(QByteArray, line);
        RadioCore core = makeCore();
        const EepromImage before = core.image();
        QCOMPARE(answerTo(core, line), QByteArray());
        QVERIFY(core.image() == before);
        QVERIFY(!core.cpMode());
    }

    // Closing ends CP mode and opening again does not bring it back; the program must sync once
    // more before a read is answered.
    void leavesCpModeOnClose() {
        RadioCore core = makeCore();
        enterCpMode(core);
        core.clientDisconnected();
        QVERIFY(!core.cpMode());
        QCOMPARE(answerTo(core, "#CEPRD\t0400\t05\t6B"), QByteArray());
        core.clientConnected();
        QCOMPARE(answerTo(core, "#CEPRD\t0400\t05\t6B"), QByteArray());
        enterCpMode(core);
        QCOMPARE(answerTo(core, "#CEPRD\t0400\t05\t6B"),
                 QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n"));
    }

    void syncAnsweredAgainInCpMode() {
        RadioCore core = makeCore();
        enterCpMode(core);
        enterCpMode(core);
    }

    // --- malformed lines ----------------------------------------------------------------------
    void malformedIgnored_data() {
        QTest::addColumn<QByteArray>("line");
        // Valid checksums, bad contents: no answer, no change.
        QTest::newRow("length beyond 0x40") << QByteArray("#CEPRD\t0400\t41\t6B");
        // Changing 05 to 00 takes a 5 out of the XOR, so 6B becomes 6E: the checksum is right and
        // only the length is at fault.
        QTest::newRow("length zero") << QByteArray("#CEPRD\t0400\t00\t6E");
        QTest::newRow("non-hex address") << QByteArray("#CEPRD\t04G0\t05\t1C");
        QTest::newRow("one-digit length") << QByteArray("#CEPRD\t0400\t5\t5B");
        QTest::newRow("extra field") << QByteArray("#CEPRD\t0400\t05\tXX\t62");
        // Two bytes from FFFF run one past the end; the read is dropped whole, not shortened.
        QTest::newRow("past the end") << QByteArray("#CEPRD\tFFFF\t02\t68");
        QTest::newRow("odd data length") << QByteArray("#CEPWR\t0400\t05\t211234567\t42");
        // Eight digits are four bytes, one fewer than the length field says.
        QTest::newRow("data too short") << QByteArray("#CEPWR\t0400\t05\t21123456\t75");
        QTest::newRow("non-hex data") << QByteArray("#CEPWR\t0400\t05\t21123456ZZ\t75");
        QTest::newRow("write without data") << QByteArray("#CEPWR\t0400\t05\t78");
        QTest::newRow("unknown command") << QByteArray("#CEPXX\t0400\t05\t7D");
        // Lines starting #CMD carry no checksum, so an unknown one is ignored instead of answered
        // with #CMDSM.
        QTest::newRow("other special command") << QByteArray("#CMDXX");
        QTest::newRow("sync with a tail") << QByteArray("#CMDSYX");
        // Without a leading # there is no frame to check, so no #CMDSM goes out either.
        QTest::newRow("no header") << QByteArray("hello");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("binary") << QByteArray::fromHex("00FF7F80090D");
        QTest::newRow("long") << QByteArray(4096, 'A');
    }
    void malformedIgnored() {
        QFETCH(QByteArray, line);
        RadioCore core = makeCore();
        enterCpMode(core);
        const EepromImage before = core.image();
        QCOMPARE(answerTo(core, line), QByteArray());
        QVERIFY(core.image() == before);
        QVERIFY(core.cpMode());
        QCOMPARE(core.appliedWrites(), 0);
    }

    // --- fault options ------------------------------------------------------------------------
    void silent() {
        RadioCore core = makeCore({"--silent"});
        QCOMPARE(answerTo(core, "#CMDSY"), QByteArray());
        QCOMPARE(answerTo(core, "#CEPRD\t0400\t05\t6C"), QByteArray());
        QCOMPARE(answerTo(core, "#CEPRD\t0400\t05\t6B"), QByteArray());
    }

    void delays_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("delayMs");
        const QByteArray sync("#CMDSY"), read("#CEPRD\t0400\t05\t6B");
        QTest::newRow("CMDOK delayed") << QStringList{"--cmdok-delay-ms", "250"} << sync << 250;
        QTest::newRow("answer not delayed by cmdok delay")
            << QStringList{"--cmdok-delay-ms", "250"} << read << 0;
        QTest::newRow("answer delayed") << QStringList{"--answer-delay-ms", "40"} << read << 40;
        QTest::newRow("CMDOK not delayed by answer delay")
            << QStringList{"--answer-delay-ms", "40"} << sync << 0;
    }
    void delays() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, line);
        QFETCH(int, delayMs);
        RadioCore core = makeCore(args);
        // Puts the core in CP mode, without which the read rows would get no answer; the outputs
        // are discarded so that only the next line's are counted.
        core.lineReceived("#CMDSY", t0);
        (void)core.takeOutputs();
        // A second later, so the delay must be counted from this line's arrival: 250 ms gives
        // 250000 us after t0 + 1s.
        core.lineReceived(line, t0 + 1s);
        const std::vector<Output> outputs = core.takeOutputs();
        QCOMPARE(outputs.size(), size_t(1));
        QCOMPARE(microsBetween(t0 + 1s, outputs[0].notBefore), qint64(delayMs) * 1000);
    }

    // The option may be given more than once. A read of a listed address gets no answer at all and
    // is left out of answeredReads, so three reads count as one.
    void omitAddress() {
        RadioCore core = makeCore({"--omit-address", "0405", "--omit-address", "0420"});
        enterCpMode(core);
        QCOMPARE(answerTo(core, "#CEPRD\t0405\t01\t6A"), QByteArray());
        QCOMPARE(answerTo(core, "#CEPRD\t0420\t01\t6D"), QByteArray());
        QCOMPARE(answerTo(core, "#CEPRD\t0400\t05\t6B"),
                 QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n"));
        QCOMPARE(core.answeredReads(), 1);
    }

    // A write gets no answer even when it is applied, so to the program the loss shows only when
    // the address is read back.
    void dropWrites() {
        RadioCore core = makeCore({"--drop-writes"});
        enterCpMode(core);
        QCOMPARE(answerTo(core, "#CEPWR\t0400\t05\t3669999990\t72"), QByteArray());
        QVERIFY(!core.takeImageChanged());
        QCOMPARE(core.appliedWrites(), 0);
        QCOMPARE(answerTo(core, "#CEPRD\t0400\t05\t6B"),
                 QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n"));
    }

    // Only the writes to the named address are lost; the others reach the image.
    void dropWriteAddress() {
        RadioCore core = makeCore({"--drop-write-address", "0405"});
        enterCpMode(core);
        // The text ends in the tab before the checksum because that tab is part of the sum; data
        // 01 gives 71, where the 07 write elsewhere has 77.
        const QByteArray counterWrite("#CEPWR\t0405\t01\t01\t");
        QCOMPARE(answerTo(core, counterWrite + pelora::CalcCheckSum(counterWrite)), QByteArray());
        QCOMPARE(answerTo(core, "#CEPWR\t0400\t05\t3669999990\t72"), QByteArray());
        QCOMPARE(core.appliedWrites(), 1);
        QCOMPARE(answerTo(core, "#CEPRD\t0405\t01\t6A"),
                 QByteArray("#CEPDT\t0405\t01\t00\t65\r\n"));
        // The data starts at offset 15, after #CEPDT, the address, the length and three tabs (6 +
        // 4 + 2 + 3), and five bytes are ten digits.
        QCOMPARE(answerTo(core, "#CEPRD\t0400\t05\t6B").mid(15, 10), QByteArray("3669999990"));
    }

    // Only the checksum is spoiled, and only for the named address: data, length and line end stay
    // as usual, so a receiver can notice it by the checksum alone.
    void corruptChecksum() {
        RadioCore core = makeCore({"--corrupt-checksum", "0400"});
        enterCpMode(core);
        const QByteArray answer = answerTo(core, "#CEPRD\t0400\t05\t6B");
        QVERIFY(answer.startsWith("#CEPDT\t0400\t05\tFFFFFFFFFF\t"));
        QVERIFY(answer.endsWith("\r\n"));
        QCOMPARE(answer.size(), 30);
        QVERIFY(answer != QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n"));
        QVERIFY(!pelora::checksumMatches(QByteArrayView(answer).chopped(2)));
        QCOMPARE(answerTo(core, "#CEPRD\t0405\t01\t6A"),
                 QByteArray("#CEPDT\t0405\t01\t00\t65\r\n"));
    }

    // The first sync uses up the limit; the second is met with silence.
    void syncAnswerLimit() {
        RadioCore core = makeCore({"--sync-answer-limit", "1"});
        enterCpMode(core);
        QCOMPARE(answerTo(core, "#CMDSY"), QByteArray());
        core.clientDisconnected();
        core.clientConnected();
        enterCpMode(core);  // counted per connection
        QCOMPARE(answerTo(core, "#CMDSY"), QByteArray());

        RadioCore never = makeCore({"--sync-answer-limit", "0"});
        QCOMPARE(answerTo(never, "#CMDSY"), QByteArray());
        QVERIFY(!never.cpMode());
    }

    // #CMDUN takes the place of #CMDOK, and CP mode is not entered, so the valid read that follows
    // stays unanswered.
    void replyCmdUn() {
        RadioCore core = makeCore({"--reply-cmdun"});
        QCOMPARE(answerTo(core, "#CMDSY"), QByteArray("#CMDUN\r\n"));
        QVERIFY(!core.cpMode());
        QCOMPARE(answerTo(core, "#CEPRD\t0400\t05\t6B"), QByteArray());
    }

    // The sync yields two outputs, the usual #CMDOK and then a block of 5000 bytes. The block has
    // no CR or LF, so it never completes a line for the receiver.
    void floodBytes() {
        RadioCore core = makeCore({"--flood-bytes", "5000", "--cmdok-delay-ms", "7"});
        core.lineReceived("#CMDSY", t0);
        const std::vector<Output> outputs = core.takeOutputs();
        QCOMPARE(outputs.size(), size_t(2));
        QCOMPARE(outputs[0].bytes, QByteArray("#CMDOK\r\n"));
        QVERIFY(outputs[1].kind == Output::Kind::Flood);
        QCOMPARE(outputs[1].bytes.size(), 5000);
        QVERIFY(!outputs[1].bytes.contains('\r'));
        QVERIFY(!outputs[1].bytes.contains('\n'));
        QCOMPARE(microsBetween(t0, outputs[1].notBefore), 7000);
        QVERIFY(core.cpMode());
    }

    // The request to exit comes with the second applied write, whatever the addresses, and that
    // write is in the image by then. A write has no output to carry the signal, so the core itself
    // does.
    void exitAfterWrites() {
        RadioCore core = makeCore({"--exit-after-writes", "2"});
        enterCpMode(core);
        (void)answerTo(core, "#CEPWR\t0405\t01\t07\t77");
        QVERIFY(!core.exitRequested());
        (void)answerTo(core, "#CEPWR\t0400\t05\t3669999990\t72");
        QVERIFY(core.exitRequested());
        QCOMPARE(core.image().read(0x0400, 5), QByteArray::fromHex("3669999990"));
    }

    // For reads the signal travels on the output instead, so that the last answer can be sent
    // before the exit.
    void exitAfterReads() {
        RadioCore core = makeCore({"--exit-after-reads", "2", "--omit-address", "0420"});
        enterCpMode(core);
        // Gives one flag per output, so an empty list means that the line got no answer.
        auto readFlags = [&core](QByteArrayView line) {
            core.lineReceived(line, t0);
            std::vector<bool> flags;
            for (const Output& output : core.takeOutputs()) {
                flags.push_back(output.exitAfterSent);
            }
            return flags;
        };
        QCOMPARE(readFlags("#CEPRD\t0400\t05\t6B"), std::vector<bool>{false});
        QCOMPARE(readFlags("#CEPRD\t0420\t01\t6D"), std::vector<bool>{});  // omitted: not counted
        QCOMPARE(readFlags("#CEPRD\t0405\t01\t6A"), std::vector<bool>{true});
    }

    void mmsiPacking() {
        QCOMPARE(packMmsi("211234567"), QByteArray::fromHex("2112345670"));
        const EepromImage image = initialImage(optionsFrom({"--mmsi", "211234567"}));
        QCOMPARE(image.read(0x0400, 5), QByteArray::fromHex("2112345670"));
        QCOMPARE(image.read(0x0405, 1), QByteArray::fromHex("00"));
        QCOMPARE(image.read(0x0420, 1), QByteArray::fromHex("00"));
        // The bytes on either side of the MMSI and WC stay FF, which shows that nothing spills
        // over.
        QCOMPARE(image.read(0x03FF, 1), QByteArray::fromHex("FF"));
        QCOMPARE(image.read(0x0406, 1), QByteArray::fromHex("FF"));
        QCOMPARE(initialImage(SimOptions{}).read(0x0400, 5), QByteArray::fromHex("FFFFFFFFFF"));
    }
};

QTEST_GUILESS_MAIN(TestRadioCore)
#include "tst_radio_core.moc"
