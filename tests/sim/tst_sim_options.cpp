// The options of radio-sim: which command lines are taken, and the values they give.

#include <QTest>
#include <set>

#include "sim/sim_options.h"
#include "sim_test_helpers.h"

using namespace pelora::sim;
using namespace simtest;

// Checks the parser behind the radio-sim command line at two levels. A table of argument lists,
// each paired with an expected status, goes through parseSimOptions and settles which lines are
// taken, refused or answered with help. A separate test then reads the fields of the parsed
// options, because a status alone would not show a value stored wrongly. The tests share no state,
// so they can run in any order.
class TestSimOptions : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before parseOptions and runs that test once per row. The column names and
    // types must match its QFETCH calls, or the fetch fails at run time.
    void parseOptions_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");  // ParseResult::Status
        // The statuses are cast to int because the column is declared as int, which QTest can
        // store and print without registering the enum.
        const int run = int(ParseResult::Status::Run), help = int(ParseResult::Status::Help),
                  error = int(ParseResult::Status::Error);
        QTest::newRow("none") << QStringList() << run;
        // Only acceptance is checked here: the options must be able to stand together on one line,
        // with 0 allowed as a delay and as a read count.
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
        // Together with the 10-digit row this brackets the accepted length: 211234567 has nine
        // digits and passes in the rows above.
        QTest::newRow("mmsi 8 digits") << QStringList{"--mmsi", "21123456"} << error;
        QTest::newRow("mmsi 10 digits") << QStringList{"--mmsi", "2112345670"} << error;
        QTest::newRow("mmsi letter") << QStringList{"--mmsi", "21123456a"} << error;
        QTest::newRow("mmsi missing value") << QStringList{"--mmsi"} << error;
        // WC takes one or two hex digits: "1" passes in the full row, while "100" has three and is
        // refused.
        QTest::newRow("wc 3 digits") << QStringList{"--wc", "100"} << error;
        QTest::newRow("wc empty") << QStringList{"--wc", ""} << error;
        QTest::newRow("ec not hex") << QStringList{"--ec", "zz"} << error;
        QTest::newRow("eeprom empty") << QStringList{"--eeprom", ""} << error;
        QTest::newRow("address 3 digits") << QStringList{"--omit-address", "400"} << error;
        QTest::newRow("address 5 digits") << QStringList{"--corrupt-checksum", "04000"} << error;
        QTest::newRow("negative delay") << QStringList{"--cmdok-delay-ms", "-5"} << error;
        QTest::newRow("delay not a number") << QStringList{"--answer-delay-ms", "abc"} << error;
        // 99999999999 is more than a 32-bit int can hold (2147483647), so it has to be refused,
        // not wrapped.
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
        // The program name goes first, as in argv, so the rows list only the arguments; the "none"
        // row becomes a list of one.
        const ParseResult result = parseSimOptions(QStringList{"radio-sim"} + args);
        QCOMPARE(int(result.status), status);
        // Help and Error must both bring text to show; for Run the message is left unchecked.
        if (result.status != ParseResult::Status::Run) {
            QVERIFY(!result.message.isEmpty());
        }
    }

    void parsedValues() {
        // The hex inputs mix case and length on purpose: "fF" must give 0xFF and "1" must give 1.
        const SimOptions o = optionsFrom({"--mmsi", "211234567", "--wc", "1", "--ec", "fF",
                                          "--omit-address", "0400", "--omit-address", "abcd",
                                          "--sync-answer-limit", "0", "--flood-bytes", "17"});
        QCOMPARE(o.mmsi.value_or(""), QByteArray("211234567"));
        QCOMPARE(int(o.wc.value_or(0)), 1);
        QCOMPARE(int(o.ec.value_or(0)), 0xFF);
        // A repeated option adds to the set instead of replacing the earlier address. The extra
        // parentheses keep the comma inside the braces from splitting the macro's arguments.
        QCOMPARE(o.omitAddresses, (std::set<quint16>{0x0400, 0xABCD}));
        // A limit of 0 differs from no limit: the fallback of -1 makes this fail if the given 0
        // were lost, and the last check wants the value absent when the option is not given.
        QCOMPARE(o.syncAnswerLimit.value_or(-1), 0);
        QCOMPARE(o.floodBytes, 17);
        QVERIFY(!optionsFrom({}).syncAnswerLimit.has_value());
    }
};

QTEST_GUILESS_MAIN(TestSimOptions)
#include "tst_sim_options.moc"
