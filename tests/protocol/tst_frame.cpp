/*
 * Checks the text lines exchanged with the radio: their checksum, their building, the test of a
 * received line and its splitting at TABs. The checksum is the XOR of the covered bytes, from the
 * hash to the last TAB, as two upper-case hex digits, with 255 written as 00. Building appends it
 * with CR and LF, while checking and splitting work on lines without that ending. Splitting
 * overwrites just the fields a line has, so earlier contents stay in the others.
 */
#include <QTest>

#include "protocol/frame.h"

using namespace pelora;

class TestFrame : public QObject {
    Q_OBJECT

private slots:
    void checksum_data() {
        QTest::addColumn<QByteArray>("covered");
        QTest::addColumn<QByteArray>("checksum");
        QTest::newRow("empty text") << QByteArray() << QByteArray("00");
        // The hash and the last TAB count too: the XOR is 62 hex after the digit 5, and the TAB,
        // 09, turns it into 6B.
        QTest::newRow("read request 0400") << QByteArray("#CEPRD\t0400\t05\t") << QByteArray("6B");
        // The ten Fs cancel in pairs, so they add nothing to the sum.
        QTest::newRow("blank answer") << QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t")
                                      << QByteArray("64");
        // 23 XOR DC is FF, the one value that is replaced.
        QTest::newRow("xor of 255 is 00") << QByteArray("#\xDC") << QByteArray("00");
        QTest::newRow("xor of 254 is FE") << QByteArray("\xFE") << QByteArray("FE");
        // XOR does not depend on order, so the reversed bytes must give the sum of the original
        // text.
        QByteArray reversed = "#CEPRD\t0420\t01\t";
        std::reverse(reversed.begin(), reversed.end());
        QTest::newRow("order does not matter") << reversed << CalcCheckSum("#CEPRD\t0420\t01\t");
    }
    void checksum() {
        QFETCH(QByteArray, covered);
        QFETCH(QByteArray, checksum);
        QCOMPARE(CalcCheckSum(covered), checksum);
    }

    void builtLinesAreByteExact() {
        // The worked example: nineteen bytes for the read request of the MMSI field.
        QCOMPARE(eepromLine(eep::kReadRequest, "0400", "05"),
                 QByteArray::fromHex("23434550524409303430300930350936420D0A"));
        QCOMPARE(eepromLine(eep::kAnswer, "0400", "05", "FFFFFFFFFF"),
                 QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64\r\n"));
        // A special command has neither fields nor a checksum, just the line ending.
        QCOMPARE(specialCommandLine(cmd::kSync), QByteArray("#CMDSY\r\n"));
    }

    void receivedChecksumTest_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("passes");
        QTest::newRow("blank answer") << QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t64") << true;
        // 6B is the right value, but the digits are compared as text, so lower case fails.
        QTest::newRow("lower-case digits") << QByteArray("#CEPRD\t0400\t05\t6b") << false;
        QTest::newRow("one damaged byte") << QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFE\t64") << false;
        // The literal is split because \xDC would otherwise swallow the two zeros as further hex
        // digits.
        QTest::newRow("xor of 255") << QByteArray("#\xDC" "00") << true;
        QTest::newRow("hash alone") << QByteArray("#") << false;
        // Too short: after the hash there must be two digits.
        QTest::newRow("hash and one more") << QByteArray("#A") << false;
        QTest::newRow("no checksum") << QByteArray("#CEPDT\t0400\t05\tFFFFFFFFFF\t") << false;
    }
    void receivedChecksumTest() {
        QFETCH(QByteArray, line);
        QFETCH(bool, passes);
        QCOMPARE(checksumMatches(line), passes);
    }

    void fieldSplitting_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QList<QByteArray>>("expected");  // all 21 elements afterwards
        // Fills up the expected fields with the old values: after a line of three fields, old3 to
        // old20 must still be there.
        auto earlier = [](QList<QByteArray> head) {
            for (qsizetype i = head.size(); i < kRxFieldCount; ++i) {
                head.append("old" + QByteArray::number(i));
            }
            return head;
        };
        QTest::newRow("no TAB") << QByteArray("#CEPDT00") << earlier({"#CEPDT00"});
        QTest::newRow("three fields") << QByteArray("#CEPDT\t0400\t1F")
                                      << earlier({"#CEPDT", "0400", "1F"});
        QTest::newRow("empty field") << QByteArray("#A\t\tB") << earlier({"#A", "", "B"});
        QByteArray wide = "#F";
        QList<QByteArray> first21 = {"#F"};
        for (int i = 1; i <= 30; ++i) {
            wide += "\t" + QByteArray::number(i);
            // The line gets 31 fields, but the expectation stops at 21: the "#F" and the numbers 1
            // to 20.
            if (i < kRxFieldCount) {
                first21.append(QByteArray::number(i));
            }
        }
        QTest::newRow("31 fields keep the first 21") << wide << first21;
    }
    void fieldSplitting() {
        QFETCH(QByteArray, line);
        QFETCH(QList<QByteArray>, expected);
        // Marks each field beforehand, so that one wrongly cleared or overwritten shows up.
        RxFields fields;
        for (int i = 0; i < kRxFieldCount; ++i) {
            fields[i] = "old" + QByteArray::number(i);
        }
        DecCmdPrm(line, fields);
        QCOMPARE(QList<QByteArray>(fields.begin(), fields.end()), expected);
    }
};

QTEST_APPLESS_MAIN(TestFrame)
#include "tst_frame.moc"
