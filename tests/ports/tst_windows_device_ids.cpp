/*
 * Checks how Windows device strings are turned into USB ids and locations, and how a chip is
 * looked up by its ids. Rows of real-looking instance ids go through the parser, which yields
 * vendor, product, serial number and interface number, or nothing at all. Location paths are cut
 * down to the USB device they belong to. The tests work on strings alone, so they need neither
 * Windows nor an adapter.
 */
#include <QTest>

#include "ports/usb_chips.h"
#include "ports/windows_device_ids.h"

using namespace pelora;

namespace {
// Marks a missing interface number, since 0 is a real one.
constexpr int kNone = -1;
}

// Instance ids as Device Manager shows them (Details, "Device instance path") for adapters
// found on programming cables.
class TestWindowsDeviceIds : public QObject {
    Q_OBJECT

private slots:
    void parseUsbInstanceId_data() {
        QTest::addColumn<QString>("instanceId");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<int>("vendorId");
        QTest::addColumn<int>("productId");
        QTest::addColumn<QString>("serialNumber");
        QTest::addColumn<int>("interfaceNumber");

        QTest::newRow("FT232R with its serial number")
            << R"(USB\VID_0403&PID_6001\A12BC3D4)" << true << 0x0403 << 0x6001 << "A12BC3D4"
            << kNone;
        QTest::newRow("CP2102 with a long serial number")
            << R"(USB\VID_10C4&PID_EA60\0001)" << true << 0x10C4 << 0xEA60 << "0001" << kNone;
        // Windows makes up an instance with an ampersand as its second character when the device
        // reports no serial number. It must not pass for a serial number, so an empty one is
        // expected.
        QTest::newRow("CH340 without serial number: a made-up instance")
            << R"(USB\VID_1A86&PID_7523\5&1E7E9CEB&0&3)" << true << 0x1A86 << 0x7523 << ""
            << kNone;
        QTest::newRow("PL2303 without serial number")
            << R"(USB\VID_067B&PID_2303\6&2F6EAB1&0&2)" << true << 0x067B << 0x2303 << ""
            << kNone;
        // MI_01 names interface 1 of the composite device; the part after it is again made up by
        // Windows.
        QTest::newRow("function of a composite CP2105")
            << R"(USB\VID_10C4&PID_EA70&MI_01\6&2C4A1F1E&0&0001)" << true << 0x10C4 << 0xEA70
            << "" << 1;
        // FTDI's driver joins the ids with plus signs and appends a port letter to the serial
        // number. A9GJTFD4A splits into A9GJTFD4 and A, which is interface 0.
        QTest::newRow("FTDI's own bus, port A")
            << R"(FTDIBUS\VID_0403+PID_6001+A9GJTFD4A\0000)" << true << 0x0403 << 0x6001
            << "A9GJTFD4" << 0;
        // The last B is the port letter, giving interface 1; the B before it belongs to the serial
        // number.
        QTest::newRow("FTDI's own bus, port B of an FT2232")
            << R"(FTDIBUS\VID_0403+PID_6010+FT5ZVFRBB\0000)" << true << 0x0403 << 0x6010
            << "FT5ZVFRB" << 1;
        QTest::newRow("lower-case hex digits")
            << R"(USB\VID_10c4&PID_ea60\ABC)" << true << 0x10C4 << 0xEA60 << "ABC" << kNone;
        // Where parsing must fail, the remaining columns are mere fillers that the test does not
        // fetch.
        QTest::newRow("hardware id with a revision, no instance")
            << R"(USB\VID_0403&PID_6001&REV_0600)" << false << 0 << 0 << "" << kNone;
        QTest::newRow("a port on the mainboard") << R"(ACPI\PNP0501\1)" << false << 0 << 0 << ""
                                                 << kNone;
        QTest::newRow("Bluetooth serial link")
            << R"(BTHENUM\{00001101-0000-1000-8000-00805F9B34FB}_LOCALMFG&0002\7&1D80ECD3&0&000000000000_00000000)"
            << false << 0 << 0 << "" << kNone;
        QTest::newRow("no product id") << R"(USB\VID_0403\A12BC3D4)" << false << 0 << 0 << ""
                                       << kNone;
        QTest::newRow("vendor id not hex") << R"(USB\VID_04G3&PID_6001\A1)" << false << 0 << 0
                                           << "" << kNone;
        QTest::newRow("empty") << "" << false << 0 << 0 << "" << kNone;
    }
    void parseUsbInstanceId() {
        QFETCH(QString, instanceId);
        QFETCH(bool, parsed);
        const std::optional<WindowsUsbIds> ids = pelora::parseUsbInstanceId(instanceId.toStdWString());
        QCOMPARE(ids.has_value(), parsed);
        // There is nothing to compare without a result, and reading an empty optional would be
        // undefined.
        if (!parsed) {
            return;
        }
        QFETCH(int, vendorId);
        QFETCH(int, productId);
        QFETCH(QString, serialNumber);
        QFETCH(int, interfaceNumber);
        QCOMPARE(ids->vendorId, vendorId);
        QCOMPARE(ids->productId, productId);
        QCOMPARE(QString::fromStdWString(ids->serialNumber), serialNumber);
        // Keeps "no interface given" apart from interface 0.
        QCOMPARE(ids->interfaceNumber.value_or(kNone), interfaceNumber);
    }

    void usbLocationOfPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("location");
        QTest::newRow("adapter behind a hub")
            << "PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(2)#USB(3)"
            << "PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(2)#USB(3)";
        // USBMI(1) names a function, not a place, so it is cut off; the functions of one adapter
        // then share a location.
        QTest::newRow("function of a composite device")
            << "PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(4)#USBMI(1)"
            << "PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(4)";
        // Without a USB part the location is empty, not the unchanged path.
        QTest::newRow("port on the mainboard") << "ACPI(_SB_)#ACPI(PCI0)#ACPI(LPCB)#ACPI(UAR1)"
                                               << "";
    }
    void usbLocationOfPath() {
        QFETCH(QString, path);
        QFETCH(QString, location);
        QCOMPARE(QString::fromStdWString(pelora::usbLocationOfPath(path.toStdWString())), location);
    }

    void chipsByIds() {
        QVERIFY(usbChip(0x0403, 0x6001)->name == "FTDI FT232R");
        QVERIFY(usbChip(0x10C4, 0xEA60)->linuxDriver == "cp210x");
        QVERIFY(usbChip(0x067B, 0x23A3)->name == "Prolific PL2303GC");
        // A known vendor is not enough: the product id has to match as well.
        QVERIFY(!usbChip(0x0403, 0x0000));
        QVERIFY(!usbChip(0x046D, 0xC52B));  // a mouse receiver
    }
};

// These tests need no event loop, so no application object is made.
QTEST_APPLESS_MAIN(TestWindowsDeviceIds)
#include "tst_windows_device_ids.moc"
