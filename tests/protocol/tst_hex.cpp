/*
 * Checks the hex helpers: reading a number, writing one, and turning text into bytes and back.
 * Reading is strict and answers bad input with an empty optional, while writing gives upper-case
 * digits. The tables carry those optionals as columns, so success and refusal go through the same
 * comparison.
 */
#include <QTest>

#include <optional>

#include "protocol/hex.h"

using namespace pelora;

// Lets the optionals be used as column types of the test tables.
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

class TestHex : public QObject {
    Q_OBJECT

private slots:
    void parse_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qsizetype>("digits");  // 0: any width
        QTest::addColumn<std::optional<int>>("value");
        // A typed name is needed: QTest checks that each value streamed into a row has exactly the
        // type of its column.
        const std::optional<int> none;
        QTest::newRow("one digit") << QByteArray("7") << qsizetype(0) << std::optional(7);
        QTest::newRow("either case") << QByteArray("fF") << qsizetype(0) << std::optional(255);
        // Seven digits reach at most 134217727, which fits an int whatever the digits are.
        QTest::newRow("seven digits") << QByteArray("7FFFFFF") << qsizetype(0)
                                      << std::optional(0x7FFFFFF);
        // This value would still fit an int; it is the count of digits that is limited, as eight
        // of them could overflow.
        QTest::newRow("eight digits: too long") << QByteArray("10000000") << qsizetype(0) << none;
        QTest::newRow("empty") << QByteArray() << qsizetype(0) << none;
        QTest::newRow("not a digit") << QByteArray("1G") << qsizetype(0) << none;
        // Signs, 0x and leading blanks are accepted by strtol in base 16, so this and the next two
        // rows pin that they are refused here.
        QTest::newRow("sign") << QByteArray("+1") << qsizetype(0) << none;
        QTest::newRow("prefix") << QByteArray("0x1") << qsizetype(0) << none;
        QTest::newRow("blank") << QByteArray(" 1") << qsizetype(0) << none;
        // A given width is exact: three or five digits fail below, even where the value would be
        // the same.
        QTest::newRow("exact width") << QByteArray("0400") << qsizetype(4)
                                     << std::optional(0x400);
        QTest::newRow("one short") << QByteArray("400") << qsizetype(4) << none;
        QTest::newRow("one over") << QByteArray("04000") << qsizetype(4) << none;
    }
    void parse() {
        QFETCH(QByteArray, text);
        QFETCH(qsizetype, digits);
        QFETCH(std::optional<int>, value);
        // A width of 0 selects the call without a width; it is never passed on.
        QCOMPARE(digits == 0 ? hex::parse(text) : hex::parse(text, digits), value);
    }

    void format_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("minDigits");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("zero padded") << 0 << 2 << QByteArray("00");
        QTest::newRow("upper case, padded") << 0xA << 2 << QByteArray("0A");
        // minDigits pads but does not cut: 0x101 keeps its three digits.
        QTest::newRow("wider than asked") << 0x101 << 2 << QByteArray("101");
        QTest::newRow("address") << 0xABCD << 4 << QByteArray("ABCD");
    }
    void format() {
        QFETCH(int, value);
        QFETCH(int, minDigits);
        QFETCH(QByteArray, text);
        QCOMPARE(hex::format(value, minDigits), text);
    }

    void bytes_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::optional<QByteArray>>("bytes");
        const std::optional<QByteArray> none;
        // Two digits make a byte, so ten digits give the five bytes 21 12 34 56 70.
        QTest::newRow("MMSI field") << QByteArray("2112345670")
                                    << std::optional(QByteArray("\x21\x12\x34\x56\x70", 5));
        // The length 2 is needed because the first byte is NUL, which would end the literal.
        QTest::newRow("lower case") << QByteArray("00ff") << std::optional(QByteArray("\0\xFF", 2));
        // Empty text is valid and gives an empty array, which is not the same as no result.
        QTest::newRow("empty") << QByteArray() << std::optional(QByteArray());
        QTest::newRow("odd length") << QByteArray("211") << none;
        QTest::newRow("not a digit") << QByteArray("21ZZ") << none;
    }
    void bytes() {
        QFETCH(QByteArray, text);
        QFETCH(std::optional<QByteArray>, bytes);
        QCOMPARE(hex::decode(text), bytes);
        if (bytes) {
            // Encoding writes upper case, so "00ff" comes back as "00FF"; the text is raised
            // before comparing.
            QCOMPARE(hex::encode(*bytes), text.toUpper());
        }
    }
};

QTEST_GUILESS_MAIN(TestHex)
#include "tst_hex.moc"
