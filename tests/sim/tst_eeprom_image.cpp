// The EEPROM image's text form, as kept in an --eeprom file.

#include <QTest>

#include "sim/eeprom_image.h"
#include "sim/radio_core.h"
#include "sim_test_helpers.h"

using namespace pelora::sim;
using namespace simtest;

// Checks that an EEPROM image written as text and parsed again equals the original, and that
// faulty text yields no image but an error naming its line.
class TestEepromImage : public QObject {
    Q_OBJECT

private slots:
    void eepromTextRoundTrip() {
        EepromImage image = initialImage(optionsFrom({"--mmsi", "211234567", "--ec", "5A"}));
        image.write(0xFFFF, QByteArray::fromHex("12"));
        const QByteArray text = image.toText();
        // MMSI 211234567 fills 0400 to 0404 with a padding zero as the last digit, and 0405 holds
        // its default 00.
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
        // FFFF is the last address, so 01 fits and 02 has no place.
        QTest::newRow("past the end") << QByteArray("FFFF 01 02\n");
    }
    void eepromTextErrors() {
        QFETCH(QByteArray, text);
        QString error;
        QVERIFY(!EepromImage::fromText(text, &error).has_value());
        QVERIFY(error.startsWith("line 1:"));
    }
};

QTEST_GUILESS_MAIN(TestEepromImage)
#include "tst_eeprom_image.moc"
