/*
 * Tests the rules around storing an MMSI in the radio, from typed key to planned write. Answers
 * from the radio fill an MmsiFields through applyEepromAnswer; planMmsiWrite then compares the
 * stored number with the new one and decides which counters to advance. KeyCheckN and
 * checkMmsiEntry guard what the user types, and mmsiFieldFor turns the nine digits into the
 * ten-character form the plan carries. Each test builds its own fields, so no state passes between
 * rows.
 */
#include <QTest>

#include "radio/mmsi_access.h"
#include "radio/mmsi_entry.h"
#include "radio/mmsi_fields.h"

using namespace pelora;

namespace {

// Builds an answer already split into fields. Only the address in field 1 and the data in field 3
// vary between tests.
RxFields answer(QByteArray address, QByteArray data) {
    RxFields fields;
    fields[0] = "#CEPDT";
    fields[1] = std::move(address);
    fields[2] = "05";
    fields[3] = std::move(data);
    return fields;
}

}  // namespace

class TestMmsiRules : public QObject {
    Q_OBJECT

private slots:
    void counterAdvance_data() {
        QTest::addColumn<QByteArray>("counter");
        QTest::addColumn<QByteArray>("next");  // empty: cannot be advanced
        // Counters are hexadecimal text. FF skips 00 and goes to 01, and results are upper case
        // with at least two digits, so 7 becomes 08. A longer counter is not cut to a byte: 100
        // becomes 101. The values are wrapped in QByteArray because QTest would store a bare
        // literal as a QString, which does not fit the column.
        QTest::newRow("FF wraps to 01") << QByteArray("FF") << QByteArray("01");
        QTest::newRow("00 becomes 01") << QByteArray("00") << QByteArray("01");
        QTest::newRow("0A") << QByteArray("0A") << QByteArray("0B");
        QTest::newRow("FE") << QByteArray("FE") << QByteArray("FF");
        QTest::newRow("lower-case fe") << QByteArray("fe") << QByteArray("FF");
        QTest::newRow("three digits stay three") << QByteArray("100") << QByteArray("101");
        QTest::newRow("one digit gets two") << QByteArray("7") << QByteArray("08");
        QTest::newRow("not answered") << QByteArray() << QByteArray();
        QTest::newRow("not hex") << QByteArray("XYZ") << QByteArray();
        // A sign is refused although QByteArray's own number conversions accept one.
        QTest::newRow("sign") << QByteArray("+1") << QByteArray();
        QTest::newRow("dollar") << QByteArray("$1") << QByteArray();
    }
    void counterAdvance() {
        QFETCH(QByteArray, counter);
        QFETCH(QByteArray, next);
        QCOMPARE(advanceCounter(counter).value_or(QByteArray()), next);
    }

    void writePlan_data() {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("wc");
        QTest::addColumn<QByteArray>("ec");
        QTest::addColumn<QByteArray>("plannedWc");   // empty: plan refused
        QTest::addColumn<QByteArray>("plannedEc");   // empty: no EC write
        QTest::addColumn<QByteArray>("refusedText");
        const QByteArray none;
        QTest::newRow("blank radio: WC only") << none << QByteArray("00") << QByteArray("00")
                                              << QByteArray("01") << none << none;
        // With the stored number unchanged EC is not needed, so its unusable XX does not stop the
        // plan; WC still goes from 03 to 04.
        QTest::newRow("same as old: WC only") << QByteArray("2112345670") << QByteArray("03")
                                              << QByteArray("XX") << QByteArray("04") << none
                                              << none;
        QTest::newRow("replacing an MMSI: WC and EC")
            << QByteArray("3000000000") << QByteArray("03") << QByteArray("FF")
            << QByteArray("04") << QByteArray("01") << none;
        QTest::newRow("WC never answered") << none << none << QByteArray("00") << none << none
                                           << none;
        // The stored number differs, so EC must advance too. ZZ cannot, and the whole plan is
        // refused, though WC alone would have been usable; the refusal carries the text of the
        // counter at fault.
        QTest::newRow("EC unusable when needed") << QByteArray("3000000000") << QByteArray("03")
                                                 << QByteArray("ZZ") << none << none
                                                 << QByteArray("ZZ");
    }
    void writePlan() {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, wc);
        QFETCH(QByteArray, ec);
        QFETCH(QByteArray, plannedWc);
        QFETCH(QByteArray, plannedEc);
        QFETCH(QByteArray, refusedText);
        // The first field already equals the new number in every row, so only the second, the old
        // number, can make a row count as a replacement.
        MmsiFields radio{"2112345670", old, wc, ec};
        const auto plan = planMmsiWrite(radio, "2112345670");
        if (plannedWc.isEmpty()) {
            QVERIFY(std::holds_alternative<UnusableCounter>(plan));
            QCOMPARE(std::get<UnusableCounter>(plan).text, refusedText);
            // Going on would make std::get throw, since a refused plan holds no MmsiWritePlan.
            return;
        }
        const auto& writes = std::get<MmsiWritePlan>(plan);
        QCOMPARE(writes.mmsiField, QByteArray("2112345670"));
        QCOMPARE(writes.nextWC, plannedWc);
        QCOMPARE(writes.nextEC.value_or(QByteArray()), plannedEc);
    }

    void answerStep_data() {
        QTest::addColumn<QByteArray>("address");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("kind");  // -1 none, 0 blank, 1 stored
        QTest::addColumn<QByteArray>("shown");
        QTest::addColumn<QByteArray>("no");  // SMmsi_No afterwards (was "OLD")
        // Ten upper-case F or ten zeros mean that no number is stored. Such an answer is reported
        // as blank but leaves the fields as they were, hence OLD.
        QTest::newRow("erased") << QByteArray("0400") << QByteArray("FFFFFFFFFF") << 0
                                << QByteArray() << QByteArray("OLD");
        QTest::newRow("zeroed") << QByteArray("0400") << QByteArray("0000000000") << 0
                                << QByteArray() << QByteArray("OLD");
        // The field keeps all ten characters while the shown text drops the last: 2112345670 is
        // shown as 211234567.
        QTest::newRow("stored") << QByteArray("0400") << QByteArray("2112345670") << 1
                                << QByteArray("211234567") << QByteArray("2112345670");
        QTest::newRow("lower-case f is stored") << QByteArray("0400") << QByteArray("ffffffffff")
                                                << 1 << QByteArray("fffffffff")
                                                << QByteArray("ffffffffff");
        QTest::newRow("short data shown whole") << QByteArray("0400") << QByteArray("21") << 1
                                                << QByteArray("21") << QByteArray("21");
        QTest::newRow("other address") << QByteArray("0410") << QByteArray("2112345670") << -1
                                       << QByteArray() << QByteArray("OLD");
    }
    void answerStep() {
        QFETCH(QByteArray, address);
        QFETCH(QByteArray, data);
        QFETCH(int, kind);
        QFETCH(QByteArray, shown);
        QFETCH(QByteArray, no);
        MmsiFields radio{"OLD", "OLD", "WC", "EC"};
        const auto effect = applyEepromAnswer(radio, answer(address, data));
        QCOMPARE(effect.has_value(), kind >= 0);
        if (effect) {
            // The rows hold the kind as a number, so this relies on the enumerators for blank and
            // stored being 0 and 1; reordering them breaks the test.
            QCOMPARE(static_cast<int>(effect->kind), kind);
            QCOMPARE(effect->shown, shown);
        }
        QCOMPARE(radio.SMmsi_No, no);
        QCOMPARE(radio.SMmsi_Old, no);
        QCOMPARE(radio.SMmsi_WC, QByteArray("WC"));
    }

    void countersAreStored() {
        MmsiFields radio;
        // Address 0405 fills WC and 0420 fills EC, and neither gives an effect to show. XYZ is
        // stored unchecked; a bad counter is refused only when it has to be advanced.
        QVERIFY(!applyEepromAnswer(radio, answer("0405", "7F")));
        QVERIFY(!applyEepromAnswer(radio, answer("0420", "XYZ")));
        QCOMPARE(radio.SMmsi_WC, QByteArray("7F"));
        QCOMPARE(radio.SMmsi_EC, QByteArray("XYZ"));
    }

    void keyFilter_data() {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("accepted");
        for (char digit = '0'; digit <= '9'; ++digit) {
            QTest::addRow("digit %c", digit) << QChar(digit) << true;
        }
        QTest::newRow("backspace") << QChar(8) << true;
        QTest::newRow("letter") << QChar('a') << false;
        QTest::newRow("blank") << QChar(' ') << false;
        QTest::newRow("minus") << QChar('-') << false;
        QTest::newRow("dollar") << QChar('$') << false;
        // Unicode counts this and the next character as digits, so the filter must compare with 0
        // to 9 rather than ask QChar::isDigit.
        QTest::newRow("full-width nine") << QChar(0xFF19) << false;
        QTest::newRow("arabic-indic one") << QChar(0x0661) << false;
    }
    void keyFilter() {
        QFETCH(QChar, key);
        QFETCH(bool, accepted);
        QCOMPARE(KeyCheckN(key), accepted ? key : QChar(0));
    }

    void entryCheck_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MmsiEntryCheck>("check");
        QTest::newRow("8 digits") << "21123456" << MmsiEntryCheck::WrongLength;
        QTest::newRow("10 digits") << "2112345678" << MmsiEntryCheck::WrongLength;
        QTest::newRow("199999999") << "199999999" << MmsiEntryCheck::OutOfRange;
        QTest::newRow("800000000") << "800000000" << MmsiEntryCheck::OutOfRange;
        QTest::newRow("000000001") << "000000001" << MmsiEntryCheck::OutOfRange;
        QTest::newRow("200000000") << "200000000" << MmsiEntryCheck::Valid;
        QTest::newRow("799999999") << "799999999" << MmsiEntryCheck::Valid;
        // This and the rows below are nine characters long, so the length check does not catch
        // them. Read as hexadecimal, 1DCD6500 is 500000000, which lies in the valid range, so a
        // parser that understood the dollar prefix would accept it.
        QTest::newRow("dollar hex") << "$1DCD6500" << MmsiEntryCheck::NotANumber;
        QTest::newRow("plus sign") << "+23456789" << MmsiEntryCheck::NotANumber;
        QTest::newRow("leading blank") << " 23456789" << MmsiEntryCheck::NotANumber;
        QTest::newRow("full-width digits") << QString::fromUtf8("２１１２３４５６７")
                                           << MmsiEntryCheck::NotANumber;
    }
    void entryCheck() {
        QFETCH(QString, text);
        QFETCH(MmsiEntryCheck, check);
        QCOMPARE(checkMmsiEntry(text), check);
    }

    // The appended 0 is the tenth character that the shown text leaves out again.
    void mmsiFieldIsDigitsAndZero() { QCOMPARE(mmsiFieldFor("211234567"), QByteArray("2112345670")); }
};

QTEST_APPLESS_MAIN(TestMmsiRules)
#include "tst_mmsi_rules.moc"
