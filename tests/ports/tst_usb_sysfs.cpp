// The USB adapters behind Linux's ports, read from a sysfs tree made in a temporary folder
// the way the kernel lays it out, and --port's choice of a port by its adapter.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "ports/port_choice.h"
#include "ports/usb_sysfs.h"

using namespace pelora;

namespace {

// Relative to the root of the fake tree, so it has no leading slash.
const QString kHub = QStringLiteral("devices/pci0000:00/0000:00:14.0/usb1");

struct FakeAdapter {
    QString location;    // "1-1.2"
    QString vendorId;    // as sysfs writes it, in lower case
    QString productId;
    QString serial;      // empty: the adapter has none, and sysfs no file
    QStringList ttys;    // one per interface: "ttyUSB0", "ttyACM0" (cdc-acm), or "" for none
};

// Writes a USB device, its interfaces and their ttys below @p root, with the links sysfs has
// in /sys/class/tty and /sys/bus/usb/devices.
bool addAdapter(const QString& root, const FakeAdapter& adapter) {
    // Location 1-1.2 becomes <root>/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1.2, one folder
    // below the hub 1-1.
    const QString device = root + '/' + kHub + "/1-1/" + adapter.location;
    // Ends the value with a newline as sysfs does, so the code under test has to trim it: the
    // tests expect "0403", not "0403\n".
    const auto write = [&device](const QString& name, const QString& value) {
        QFile file(device + '/' + name);
        return file.open(QIODevice::WriteOnly) && file.write((value + '\n').toUtf8()) > 0;
    };
    // The folder must exist before the attribute files can be opened; the chain stops at the first
    // step that fails.
    if (!QDir().mkpath(device) || !write("idVendor", adapter.vendorId) ||
        !write("idProduct", adapter.productId) || !write("manufacturer", "Maker") ||
        !write("product", "USB Serial")) {
        return false;
    }
    // No file at all for an empty serial number, which is a different case from a file with an
    // empty line.
    if (!adapter.serial.isEmpty() && !write("serial", adapter.serial)) {
        return false;
    }
    QDir().mkpath(root + "/bus/usb/devices");
    QFile::link(device, root + "/bus/usb/devices/" + adapter.location);
    // The position in the list is the interface number: ttyUSB5, second in the list of 1-1.6,
    // lands in 1-1.6:1.1.
    for (int number = 0; number < adapter.ttys.size(); ++number) {
        const QString tty = adapter.ttys.at(number);
        const QString interface = QStringLiteral("%1/%2:1.%3").arg(device, adapter.location).arg(number);
        // usb-serial drivers hang the tty below the interface; cdc-acm makes the interface
        // the tty's device.
        const bool acm = tty.startsWith("ttyACM");
        // For ttyUSB0 the device link leads to 1-1.2:1.0/ttyUSB0, for ttyACM0 to 1-1.7:1.0 itself.
        // An empty name leaves just the interface folder.
        const QString ttyDevice = acm ? interface : interface + '/' + tty;
        if (!QDir().mkpath(acm ? interface + "/tty/" + tty : ttyDevice)) {
            return false;
        }
        // An interface without a tty gets no entry in class/tty; that is how an adapter without a
        // driver looks.
        if (!tty.isEmpty()) {
            QDir().mkpath(root + "/class/tty/" + tty);
            QFile::link(ttyDevice, root + "/class/tty/" + tty + "/device");
        }
    }
    return true;
}

// Reduces entries to their names, in order, so that a failed comparison prints plain names.
QStringList portNames(const QList<PortEntry>& entries) {
    QStringList names;
    for (const PortEntry& entry : entries) {
        names.append(entry.portName);
    }
    return names;
}

}  // namespace

// All tests read one fake sysfs tree and the port list made from it. initTestCase builds both
// before any other test runs, and the tests leave them unchanged, so they do not depend on each
// other's order. The lookups by port go to the tree, while the choice of a port works on the list.
class TestUsbSysfs : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this once, first, and skips the tests if it fails.
    void initTestCase() {
        QVERIFY(m_root.isValid());
        const QString root = m_root.path();
        // The bench: an FT232R, two CP2102 that kept the factory serial number 0001, a CH340
        // without one, an FT2232 with two ports, a modem-class adapter, and a CH340 that no
        // driver took.
        QVERIFY(addAdapter(root, {"1-1.2", "0403", "6001", "A12BC3D4", {"ttyUSB0"}}));
        QVERIFY(addAdapter(root, {"1-1.3", "10c4", "ea60", "0001", {"ttyUSB1"}}));
        QVERIFY(addAdapter(root, {"1-1.4", "10c4", "ea60", "0001", {"ttyUSB2"}}));
        QVERIFY(addAdapter(root, {"1-1.5", "1a86", "7523", "", {"ttyUSB3"}}));
        // Two ttys make two interfaces of one USB device, so both ports share location and serial
        // number.
        QVERIFY(addAdapter(root, {"1-1.6", "0403", "6010", "FT5ZVFRB", {"ttyUSB4", "ttyUSB5"}}));
        QVERIFY(addAdapter(root, {"1-1.7", "2e8a", "000a", "E66058", {"ttyACM0"}}));
        // A list with one empty name, not an empty list: the interface folder is still made, but
        // no tty belongs to it.
        QVERIFY(addAdapter(root, {"1-1.1", "1a86", "7523", "", {""}}));
        // The order fixes the indexes that rememberedAdapterBySerialElseLocation expects: ttyUSB2
        // is 2, ttyUSB3 is 3.
        const QStringList ttys{"ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB3",
                               "ttyUSB4", "ttyUSB5", "ttyACM0"};
        for (const QString& tty : ttys) {
            // The lookup is given the /dev path here and the bare name in adapterOfAPort; both
            // forms have to work.
            m_present.append({tty + " (" + tty + ")", tty, sysfsAdapterOf(root, "/dev/" + tty)});
        }
    }

    // An interface number of -1 marks a path that must give no result; real numbers start at 0.
    void parseSysfsUsbPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("interfaceNumber");
        // The part 1-1.2:1.0 reads as location, configuration and interface: 1-1.2, 1 and 0.
        QTest::newRow("usb-serial adapter behind a hub")
            << "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1.2/1-1.2:1.0/ttyUSB0"
            << "1-1.2" << 0;
        // The path ends at the interface, with no tty folder after it, and must parse all the
        // same.
        QTest::newRow("modem-class adapter (cdc-acm)")
            << "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-3/1-3:1.0" << "1-3" << 0;
        QTest::newRow("second port of a composite device")
            << "/sys/devices/pci0000:00/0000:00:14.0/usb3/3-2/3-2:1.1/ttyUSB1" << "3-2" << 1;
        QTest::newRow("Raspberry Pi, behind two hubs")
            << "/sys/devices/platform/soc/3f980000.usb/usb1/1-1/1-1.1/1-1.1.3/1-1.1.3:1.0/ttyUSB0"
            << "1-1.1.3" << 0;
        // 00:04 has a colon too, so a colon alone does not make a USB interface.
        QTest::newRow("port on the mainboard") << "/sys/devices/pnp0/00:04" << "" << -1;
        QTest::newRow("platform serial port") << "/sys/devices/platform/serial8250" << "" << -1;
        QTest::newRow("no device (pseudo-terminal)") << "" << "" << -1;
    }
    void parseSysfsUsbPath() {
        QFETCH(QString, path);
        QFETCH(QString, location);
        QFETCH(int, interfaceNumber);
        const std::optional<SysfsUsbPath> usb = pelora::parseSysfsUsbPath(path);
        QCOMPARE(usb.has_value(), interfaceNumber >= 0);
        if (usb) {
            QCOMPARE(usb->location, location);
            QCOMPARE(usb->interfaceNumber, interfaceNumber);
            // The device path must stop at the device folder, before the interface, as the
            // attribute files lie there.
            QVERIFY(usb->devicePath.endsWith('/' + location));
        }
    }

    void adapterOfAPort() {
        const UsbAdapter ftdi = sysfsAdapterOf(m_root.path(), QStringLiteral("ttyUSB0"));
        // The first six values come from the tree, with their newlines trimmed. The chip name is
        // in no file; it follows from the vendor and product ids.
        QCOMPARE(ftdi, (UsbAdapter{"0403", "6001", "A12BC3D4", "Maker", "USB Serial", "1-1.2",
                                   "FTDI FT232R"}));
        // The second port of the adapter leads to the same USB device as the first.
        QCOMPARE(sysfsAdapterOf(m_root.path(), "ttyUSB5").location, "1-1.6");
        // A missing serial file gives an empty string, not a failure.
        QCOMPARE(sysfsAdapterOf(m_root.path(), "ttyUSB3").serialNumber, "");
        QCOMPARE(sysfsAdapterOf(m_root.path(), "ttyACM0").chip, "");  // not in the table
        QCOMPARE(sysfsAdapterOf(m_root.path(), "ttyACM0").serialNumber, "E66058");
        // A port that the tree does not know yields an adapter that is not USB.
        QVERIFY(!sysfsAdapterOf(m_root.path(), "pts/4").isUsb());
    }

    void adapterThatNoDriverTook() {
        const QList<AdapterWithoutTty> stranded = sysfsAdaptersWithoutTty(m_root.path());
        // Must come first: a failed QCOMPARE leaves the test, so first() is not called on an empty
        // list. The size of 1 also shows that ttys of both layouts are noticed.
        QCOMPARE(stranded.size(), 1);
        QCOMPARE(stranded.first().adapter.location, "1-1.1");
        QCOMPARE(stranded.first().adapter.chip, "WCH CH340/CH341");
        QCOMPARE(stranded.first().driver, "ch341");
    }

    // byAdapter tells a request for an adapter that is absent from an argument that is a device
    // name; both have no matches.
    void choosePortByAdapter_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("byAdapter");
        QTest::addColumn<QStringList>("matches");
        QTest::newRow("serial number") << "usb-serial:A12BC3D4" << true << QStringList{"ttyUSB0"};
        QTest::newRow("serial number two adapters share")
            << "usb-serial:0001" << true << QStringList{"ttyUSB1", "ttyUSB2"};
        QTest::newRow("no such serial number") << "usb-serial:ZZZ" << true << QStringList{};
        // The CH340 on ttyUSB3 has an empty serial number, which a plain comparison would match.
        QTest::newRow("empty serial number matches no adapter without one")
            << "usb-serial:" << true << QStringList{};
        QTest::newRow("location tells the twins apart")
            << "usb-location:1-1.4" << true << QStringList{"ttyUSB2"};
        QTest::newRow("location of an adapter without serial number")
            << "usb-location:1-1.5" << true << QStringList{"ttyUSB3"};
        QTest::newRow("location of a two-port adapter")
            << "usb-location:1-1.6" << true << QStringList{"ttyUSB4", "ttyUSB5"};
        // Every location on the bench begins with 1-1, so matching by prefix would return all the
        // ports.
        QTest::newRow("location not a prefix") << "usb-location:1-1" << true << QStringList{};
        QTest::newRow("a device name") << "/dev/ttyUSB0" << false << QStringList{};
    }
    void choosePortByAdapter() {
        QFETCH(QString, argument);
        QFETCH(bool, byAdapter);
        QFETCH(QStringList, matches);
        const PortChoice choice = choosePort(argument, m_present);
        QCOMPARE(choice.byAdapter, byAdapter);
        QCOMPARE(portNames(choice.matches), matches);
    }

    // The index is a position in m_present, or -1 when no entry can be told for certain.
    void rememberedAdapterBySerialElseLocation_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("index");
        // Location 3-9 is not on the bench, but the serial number occurs once and decides alone.
        QTest::newRow("by serial number, wherever plugged in") << "A12BC3D4" << "3-9" << 0;
        // ttyUSB1 and ttyUSB2 both carry 0001; the location picks the second of them.
        QTest::newRow("shared serial number: by location") << "0001" << "1-1.4" << 2;
        QTest::newRow("no serial number: by location") << "" << "1-1.5" << 3;
        QTest::newRow("gone") << "GONE" << "9-9" << -1;
        // Two candidates and no location to decide: no port is better than the wrong one.
        QTest::newRow("shared serial number, unknown location") << "0001" << "9-9" << -1;
    }
    void rememberedAdapterBySerialElseLocation() {
        QFETCH(QString, serial);
        QFETCH(QString, location);
        QFETCH(int, index);
        QCOMPARE(indexOfAdapter(m_present, {serial, location}), index);
    }

private:
    // Deletes the tree when the test object goes, so it has to live as long as the tests read from
    // it.
    QTemporaryDir m_root;
    QList<PortEntry> m_present;
};

QTEST_GUILESS_MAIN(TestUsbSysfs)
#include "tst_usb_sysfs.moc"
