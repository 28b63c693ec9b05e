// Unit tests of the simulator's pure parts: options, EEPROM image, RadioCore, wire pacing.
// Protocol bytes are spelled out literally here on purpose: this is the independent check.

#include <QTest>
#include <algorithm>
#include <chrono>

#include "eeprom_image.h"
#include "frame.h"
#include "radio_core.h"
#include "sim_options.h"
#include "wire.h"

using namespace pelora::sim;
using namespace std::chrono_literals;

namespace {

const TimePoint t0 = TimePoint{} + 1h;

SimOptions optionsFrom(const QStringList& args) {
    const ParseResult parsed = parseSimOptions(QStringList{QStringLiteral("radio-sim")} + args);
    if (parsed.status != ParseResult::Status::Run) {
        qFatal("bad test options: %s", qPrintable(parsed.message));
    }
    return parsed.options;
}

RadioCore makeCore(const QStringList& args = {}) {
    const SimOptions options = optionsFrom(args);
    RadioCore core(options, initialImage(options), 1);
    core.clientConnected();
    return core;
}

/// The bytes of all outputs a line produces, concatenated.
QByteArray answerTo(RadioCore& core, QByteArrayView line, TimePoint now = t0) {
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

qint64 microsBetween(TimePoint from, TimePoint to) {
    return std::chrono::duration_cast<std::chrono::microseconds>(to - from).count();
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
        QCOMPARE(pelora::EepromLine(pelora::eep::ReadRequest, "0400", "05"), request);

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
        QTest::newRow("MMSI blank") << QStringList() << QByteArray("#CEPRD\t0400\t05\t6B")
                                    << QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n");
        QTest::newRow("MMSI set") << QStringList{"--mmsi", "211234567"}
                                  << QByteArray("#CEPRD\t0400\t05\t6B")
                                  << QByteArray("#CEPDT\t0400\t05\t2112345670\t67\r\n");
        QTest::newRow("WC default") << QStringList() << QByteArray("#CEPRD\t0405\t01\t6A")
                                    << QByteArray("#CEPDT\t0405\t01\t00\t65\r\n");
        QTest::newRow("WC set") << QStringList{"--wc", "3C"} << QByteArray("#CEPRD\t0405\t01\t6A")
                                << QByteArray("#CEPDT\t0405\t01\t3C\t15\r\n");
        QTest::newRow("EC default") << QStringList() << QByteArray("#CEPRD\t0420\t01\t6D")
                                    << QByteArray("#CEPDT\t0420\t01\t00\t62\r\n");
        QTest::newRow("EC set, lower case option")
            << QStringList{"--ec", "a5"} << QByteArray("#CEPRD\t0420\t01\t6D")
            << QByteArray("#CEPDT\t0420\t01\tA5\t16\r\n");
        QTest::newRow("other address reads FF")
            << QStringList() << QByteArray("#CEPRD\t0500\t02\t6D")
            << QByteArray("#CEPDT\t0500\t02\tFFFF\t62\r\n");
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
        core.lineReceived(request, t0 + 5ms);
        const std::vector<Output> outputs = core.takeOutputs();
        QCOMPARE(outputs.size(), size_t(1));
        QCOMPARE(outputs[0].bytes, answer);
        QVERIFY(outputs[0].kind == Output::Kind::Line);
        QCOMPARE(microsBetween(t0 + 5ms, outputs[0].notBefore), 0);
        QVERIFY(!outputs[0].exitAfterSent);
        QCOMPARE(core.answeredReads(), 1);
    }

    void longestReadIsAnswered() {
        RadioCore core = makeCore();
        enterCpMode(core);
        const QByteArray answer = answerTo(core, "#CEPRD\t0400\t40\t6A");
        QVERIFY(answer.startsWith("#CEPDT\t0400\t40\tFFFFFFFFFF00FFFF"));
        QCOMPARE(answer.size(), 6 + 1 + 4 + 1 + 2 + 1 + 0x40 * 2 + 1 + 2 + 2);
        QVERIFY(pelora::ChecksumMatches(QByteArrayView(answer).chopped(2)));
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
        QVERIFY(!core.takeImageChanged());
        QCOMPARE(answerTo(core, readBack), answer);
    }

    // --- checksum mismatch ------------------------------------------------------------------
    void checksumMismatch_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("wrong digit") << QByteArray("#CEPRD\t0400\t05\t6C");
        QTest::newRow("lower-case checksum") << QByteArray("#CEPRD\t0400\t05\t6b");
        QTest::newRow("write, wrong checksum") << QByteArray("#CEPWR\t0400\t05\t2112345670\t00");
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
        QTest::newRow("length zero") << QByteArray("#CEPRD\t0400\t00\t6E");
        QTest::newRow("non-hex address") << QByteArray("#CEPRD\t04G0\t05\t1C");
        QTest::newRow("one-digit length") << QByteArray("#CEPRD\t0400\t5\t5B");
        QTest::newRow("extra field") << QByteArray("#CEPRD\t0400\t05\tXX\t62");
        QTest::newRow("past the end") << QByteArray("#CEPRD\tFFFF\t02\t68");
        QTest::newRow("odd data length") << QByteArray("#CEPWR\t0400\t05\t211234567\t42");
        QTest::newRow("data too short") << QByteArray("#CEPWR\t0400\t05\t21123456\t75");
        QTest::newRow("non-hex data") << QByteArray("#CEPWR\t0400\t05\t21123456ZZ\t75");
        QTest::newRow("write without data") << QByteArray("#CEPWR\t0400\t05\t78");
        QTest::newRow("unknown command") << QByteArray("#CEPXX\t0400\t05\t7D");
        QTest::newRow("other special command") << QByteArray("#CMDXX");
        QTest::newRow("sync with a tail") << QByteArray("#CMDSYX");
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
        core.lineReceived("#CMDSY", t0);
        (void)core.takeOutputs();
        core.lineReceived(line, t0 + 1s);
        const std::vector<Output> outputs = core.takeOutputs();
        QCOMPARE(outputs.size(), size_t(1));
        QCOMPARE(microsBetween(t0 + 1s, outputs[0].notBefore), qint64(delayMs) * 1000);
    }

    void omitAddress() {
        RadioCore core = makeCore({"--omit-address", "0405", "--omit-address", "0420"});
        enterCpMode(core);
        QCOMPARE(answerTo(core, "#CEPRD\t0405\t01\t6A"), QByteArray());
        QCOMPARE(answerTo(core, "#CEPRD\t0420\t01\t6D"), QByteArray());
        QCOMPARE(answerTo(core, "#CEPRD\t0400\t05\t6B"),
                 QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n"));
        QCOMPARE(core.answeredReads(), 1);
    }

    void dropWrites() {
        RadioCore core = makeCore({"--drop-writes"});
        enterCpMode(core);
        QCOMPARE(answerTo(core, "#CEPWR\t0400\t05\t3669999990\t72"), QByteArray());
        QVERIFY(!core.takeImageChanged());
        QCOMPARE(core.appliedWrites(), 0);
        QCOMPARE(answerTo(core, "#CEPRD\t0400\t05\t6B"),
                 QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n"));
    }

    void corruptChecksum() {
        RadioCore core = makeCore({"--corrupt-checksum", "0400"});
        enterCpMode(core);
        const QByteArray answer = answerTo(core, "#CEPRD\t0400\t05\t6B");
        QVERIFY(answer.startsWith("#CEPDT\t0400\t05\tFFFFFFFFFF\t"));
        QVERIFY(answer.endsWith("\r\n"));
        QCOMPARE(answer.size(), 30);
        QVERIFY(answer != QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n"));
        QVERIFY(!pelora::ChecksumMatches(QByteArrayView(answer).chopped(2)));
        QCOMPARE(answerTo(core, "#CEPRD\t0405\t01\t6A"),
                 QByteArray("#CEPDT\t0405\t01\t00\t65\r\n"));
    }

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

    void replyCmdUn() {
        RadioCore core = makeCore({"--reply-cmdun"});
        QCOMPARE(answerTo(core, "#CMDSY"), QByteArray("#CMDUN\r\n"));
        QVERIFY(!core.cpMode());
        QCOMPARE(answerTo(core, "#CEPRD\t0400\t05\t6B"), QByteArray());
    }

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

    void exitAfterWrites() {
        RadioCore core = makeCore({"--exit-after-writes", "2"});
        enterCpMode(core);
        (void)answerTo(core, "#CEPWR\t0405\t01\t07\t77");
        QVERIFY(!core.exitRequested());
        (void)answerTo(core, "#CEPWR\t0400\t05\t3669999990\t72");
        QVERIFY(core.exitRequested());
        QCOMPARE(core.image().read(0x0400, 5), QByteArray::fromHex("3669999990"));
    }

    void exitAfterReads() {
        RadioCore core = makeCore({"--exit-after-reads", "2", "--omit-address", "0420"});
        enterCpMode(core);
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

    // --- options --------------------------------------------------------------------------------
    void parseOptions_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");  // ParseResult::Status
        const int run = int(ParseResult::Status::Run), help = int(ParseResult::Status::Help),
                  error = int(ParseResult::Status::Error);
        QTest::newRow("none") << QStringList() << run;
        QTest::newRow("all") << QStringList{"--mmsi",
                                            "211234567",
                                            "--wc",
                                            "1",
                                            "--ec",
                                            "FF",
                                            "--eeprom",
                                            "x.img",
                                            "--silent",
                                            "--cmdok-delay-ms",
                                            "10",
                                            "--answer-delay-ms",
                                            "0",
                                            "--omit-address",
                                            "0400",
                                            "--drop-writes",
                                            "--corrupt-checksum",
                                            "abcd",
                                            "--noise",
                                            "--trace",
                                            "--sync-answer-limit",
                                            "3",
                                            "--reply-cmdun",
                                            "--flood-bytes",
                                            "5000",
                                            "--exit-after-writes",
                                            "1",
                                            "--exit-after-reads",
                                            "0",
                                            "--seed",
                                            "42"}
                             << run;
        QTest::newRow("--opt=value") << QStringList{"--mmsi=211234567"} << run;
        QTest::newRow("help") << QStringList{"--help"} << help;
        QTest::newRow("-h") << QStringList{"-h"} << help;
        QTest::newRow("mmsi 8 digits") << QStringList{"--mmsi", "21123456"} << error;
        QTest::newRow("mmsi 10 digits") << QStringList{"--mmsi", "2112345670"} << error;
        QTest::newRow("mmsi letter") << QStringList{"--mmsi", "21123456a"} << error;
        QTest::newRow("mmsi missing value") << QStringList{"--mmsi"} << error;
        QTest::newRow("wc 3 digits") << QStringList{"--wc", "100"} << error;
        QTest::newRow("wc empty") << QStringList{"--wc", ""} << error;
        QTest::newRow("ec not hex") << QStringList{"--ec", "zz"} << error;
        QTest::newRow("eeprom empty") << QStringList{"--eeprom", ""} << error;
        QTest::newRow("address 3 digits") << QStringList{"--omit-address", "400"} << error;
        QTest::newRow("address 5 digits") << QStringList{"--corrupt-checksum", "04000"} << error;
        QTest::newRow("negative delay") << QStringList{"--cmdok-delay-ms", "-5"} << error;
        QTest::newRow("delay not a number") << QStringList{"--answer-delay-ms", "abc"} << error;
        QTest::newRow("flood too big") << QStringList{"--flood-bytes", "99999999999"} << error;
        QTest::newRow("limit not a number") << QStringList{"--sync-answer-limit", "x"} << error;
        QTest::newRow("exit count negative") << QStringList{"--exit-after-reads", "-1"} << error;
        QTest::newRow("seed negative") << QStringList{"--seed", "-1"} << error;
        QTest::newRow("unknown option") << QStringList{"--foo"} << error;
        QTest::newRow("positional") << QStringList{"extra"} << error;
    }
    void parseOptions() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        const ParseResult result = parseSimOptions(QStringList{"radio-sim"} + args);
        QCOMPARE(int(result.status), status);
        if (result.status != ParseResult::Status::Run) {
            QVERIFY(!result.message.isEmpty());
        }
    }

    void parsedValues() {
        const SimOptions o = optionsFrom({"--mmsi", "211234567", "--wc", "1", "--ec", "fF",
                                          "--omit-address", "0400", "--omit-address", "abcd",
                                          "--sync-answer-limit", "0", "--flood-bytes", "17"});
        QCOMPARE(o.mmsi.value_or(""), QByteArray("211234567"));
        QCOMPARE(int(o.wc.value_or(0)), 1);
        QCOMPARE(int(o.ec.value_or(0)), 0xFF);
        QCOMPARE(o.omitAddresses, (std::set<quint16>{0x0400, 0xABCD}));
        QCOMPARE(o.syncAnswerLimit.value_or(-1), 0);
        QCOMPARE(o.floodBytes, 17);
        QVERIFY(!optionsFrom({}).syncAnswerLimit.has_value());
    }

    void mmsiPacking() {
        QCOMPARE(packMmsi("211234567"), QByteArray::fromHex("2112345670"));
        const EepromImage image = initialImage(optionsFrom({"--mmsi", "211234567"}));
        QCOMPARE(image.read(0x0400, 5), QByteArray::fromHex("2112345670"));
        QCOMPARE(image.read(0x0405, 1), QByteArray::fromHex("00"));
        QCOMPARE(image.read(0x0420, 1), QByteArray::fromHex("00"));
        QCOMPARE(image.read(0x03FF, 1), QByteArray::fromHex("FF"));
        QCOMPARE(image.read(0x0406, 1), QByteArray::fromHex("FF"));
        QCOMPARE(initialImage(SimOptions{}).read(0x0400, 5), QByteArray::fromHex("FFFFFFFFFF"));
    }

    // --- EEPROM image text
    // ------------------------------------------------------------------------
    void eepromTextRoundTrip() {
        EepromImage image = initialImage(optionsFrom({"--mmsi", "211234567", "--ec", "5A"}));
        image.write(0xFFFF, QByteArray::fromHex("12"));
        const QByteArray text = image.toText();
        QVERIFY(text.contains("\n0400 21 12 34 56 70 00 FF FF FF FF FF FF FF FF FF FF\n"));
        const auto back = EepromImage::fromText(text);
        QVERIFY(back.has_value());
        QVERIFY(*back == image);
    }

    void eepromTextErrors_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("short address") << QByteArray("040 21\n");
        QTest::newRow("bad byte") << QByteArray("0400 2G\n");
        QTest::newRow("three-digit byte") << QByteArray("0400 211\n");
        QTest::newRow("past the end") << QByteArray("FFFF 01 02\n");
    }
    void eepromTextErrors() {
        QFETCH(QByteArray, text);
        QString error;
        QVERIFY(!EepromImage::fromText(text, &error).has_value());
        QVERIFY(error.startsWith("line 1:"));
    }

    // --- wire pacing
    // --------------------------------------------------------------------------------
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

QTEST_GUILESS_MAIN(TestRadioCore)
#include "tst_radio_core.moc"
