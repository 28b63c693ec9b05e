/*
 * Checks how the list of serial ports is built, from single entries up to the whole. An entry's
 * text is made of a description and a port name, TakeComNum reads a number back out of that text,
 * and QuickSort orders entries by that number. The last test runs GetSerialPort, which combines
 * these with the ports of the machine it runs on. Its expectations therefore hold for whatever
 * ports are present, while the other tests use fixed tables.
 */
#include <QSerialPortInfo>
#include <QTest>

#include <climits>

#include "ports/serial_ports.h"

using namespace pelora;

namespace {

// Stands for an empty result in the int columns. Zero would not do, as ttyUSB0 really has the
// number 0.
constexpr int kNone = -1;

// The port names stay empty because the sorting tests order and compare entries by their text
// alone.
[[nodiscard]] QList<PortEntry> entriesShowing(const QStringList& texts) {
    QList<PortEntry> entries;
    for (const QString& text : texts) {
        entries.append({text, {}});
    }
    return entries;
}

[[nodiscard]] QStringList textsOf(const QList<PortEntry>& entries) {
    QStringList texts;
    for (const PortEntry& entry : entries) {
        texts.append(entry.text);
    }
    return texts;
}

}  // namespace

class TestPortList : public QObject {
    Q_OBJECT

private slots:
    void takeComNum_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("Windows port") << "Communications Port (COM1)" << 1;
        // Only the name in parentheses counts, so the COM in the description does not disturb the
        // result.
        QTest::newRow("COM in the description") << "USB COM Port (COM5)" << 5;
        QTest::newRow("parentheses before the port") << "Dual Port (A) Adapter (COM3)" << 3;
        QTest::newRow("lower-case com") << "Modem (com12)" << 12;
        QTest::newRow("USB adapter on Linux") << "FT232R USB UART (ttyUSB0)" << 0;
        // All digits at the end are taken: 12, not 2.
        QTest::newRow("ACM device") << "Radio (ttyACM12)" << 12;
        QTest::newRow("pseudo terminal path") << "Radio Simulator (/dev/pts/4)" << 4;
        QTest::newRow("name without a number") << "Serial Port (ttyS)" << kNone;
        QTest::newRow("no parentheses") << "Printer Port" << kNone;
        QTest::newRow("empty parentheses") << "Port ()" << kNone;
        QTest::newRow("unclosed parentheses") << "Port (COM3" << kNone;
        // 99999999999 does not fit an int, whose largest value is 2147483647 here, and must give
        // no number instead of a wrapped one.
        QTest::newRow("number too large") << "Port (COM99999999999)" << kNone;
    }
    void takeComNum() {
        QFETCH(QString, text);
        QFETCH(int, number);
        QCOMPARE(TakeComNum(text).value_or(kNone), number);
    }

    void quickSort_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("sorted");
        // Compared as text, COM10 would come before COM9, and the Bluetooth entry would stay
        // first.
        QTest::newRow("by number, not by text")
            << QStringList{"Bluetooth Link (COM10)", "USB Serial Port (COM9)",
                           "Communications Port (COM1)"}
            << QStringList{"Communications Port (COM1)", "USB Serial Port (COM9)",
                           "Bluetooth Link (COM10)"};
        // Equal numbers end neither in input order nor reversed: the order below follows the
        // partition steps by hand (pivot C from the middle, D and B moved before it, the
        // first slot refilled from D's).
        QTest::newRow("equal numbers")
            << QStringList{"A (COM2)", "B (COM1)", "C (COM2)", "D (COM1)", "E (COM2)"}
            << QStringList{"D (COM1)", "B (COM1)", "C (COM2)", "A (COM2)", "E (COM2)"};
        QTest::newRow("number from the last parentheses")
            << QStringList{"USB COM Port (COM5)", "Dual Port (A) Adapter (COM3)",
                           "Serial (COM12)"}
            << QStringList{"Dual Port (A) Adapter (COM3)", "USB COM Port (COM5)",
                           "Serial (COM12)"};
        // The two entries without a number change places, by the same partition steps as above:
        // Serial Port is the pivot from the middle, the two numbered entries move before it, and
        // Printer Port ends up behind it.
        QTest::newRow("entries without a number last")
            << QStringList{"Printer Port", "Serial Port (ttyS)", "Radio Simulator (/dev/pts/4)",
                           "FT232R USB UART (ttyUSB0)"}
            << QStringList{"FT232R USB UART (ttyUSB0)", "Radio Simulator (/dev/pts/4)",
                           "Serial Port (ttyS)", "Printer Port"};
        QTest::newRow("one entry") << QStringList{"Communications Port (COM1)"}
                                   << QStringList{"Communications Port (COM1)"};
        QTest::newRow("one entry without a number") << QStringList{"Modem"}
                                                    << QStringList{"Modem"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }
    void quickSort() {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, sorted);
        QList<PortEntry> entries = entriesShowing(texts);
        // Both bounds are inclusive: five entries are sorted with 0 and 4. An empty list gives 0
        // and -1, which must leave it untouched.
        QuickSort(entries, 0, entries.size() - 1);
        QCOMPARE(textsOf(entries), sorted);
    }

    void describedPort_data() {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("portName");
        QTest::addColumn<QString>("text");
        QTest::newRow("described") << "FT232R USB UART" << "ttyUSB0" << "FT232R USB UART (ttyUSB0)";
        QTest::newRow("no description") << "" << "ttyS0" << "Serial Port (ttyS0)";
        // A description of blanks counts as none and gets the same fallback text.
        QTest::newRow("blank description") << "  " << "ttyS1" << "Serial Port (ttyS1)";
        QTest::newRow("path") << "Radio Simulator" << "/dev/pts/4" << "Radio Simulator (/dev/pts/4)";
    }
    void describedPort() {
        QFETCH(QString, description);
        QFETCH(QString, portName);
        QFETCH(QString, text);
        // The namespace is needed because the test function of the same name hides the free
        // function inside this class.
        const PortEntry entry = pelora::describedPort(description, portName);
        QCOMPARE(entry.text, text);
        QCOMPARE(entry.portName, portName);
    }

    void listMergesExtraEntriesWithTheSystemPorts() {
        const PortEntry later = pelora::describedPort("Bench Adapter", "ttyFAKE12");
        const PortEntry commandLinePort = pelora::describedPort({}, "ttyFAKE7");
        const PortEntry simulator = pelora::describedPort("Radio Simulator", "/dev/pts/4");
        // The extras go in with the numbers 12, 7 and 4, so the order 4, 7, 12 expected below can
        // only come from sorting.
        const QList<PortEntry> list = GetSerialPort({later, commandLinePort, simulator});

        QStringList extrasShown;
        QStringList systemPortsShown;
        for (const PortEntry& port : list) {
            // Whatever does not equal one of the three extras is taken for a port of the system.
            if (QList<PortEntry>{later, commandLinePort, simulator}.contains(port)) {
                extrasShown.append(port.text);
            } else {
                systemPortsShown.append(port.portName);
                // The list opens each port by the name it shows.
                QVERIFY2(port.text.endsWith(QStringLiteral("(%1)").arg(port.portName)),
                         qPrintable(port.text));
            }
        }
        // The extras are compared on their own because the machine's ports may stand between them
        // in the list.
        QCOMPARE(extrasShown, QStringList({"Radio Simulator (/dev/pts/4)", "Serial Port (ttyFAKE7)",
                                           "Bench Adapter (ttyFAKE12)"}));
#ifndef Q_OS_WIN
        // Every port the system has, once: as Qt's own list of ports names them.
        QStringList systemPorts;
        for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
            systemPorts.append(port.portName());
        }
        // Both lists are put in name order, as the port list is ordered by number and Qt's in its
        // own way. A missing or doubled port still shows as a difference.
        systemPorts.sort();
        systemPortsShown.sort();
        QCOMPARE(systemPortsShown, systemPorts);
#endif
        // INT_MAX stands in for a missing number, so such entries must come last, and equal
        // neighbours are allowed. With three extras there are at least two pairs to compare, even
        // on a machine without ports.
        for (qsizetype i = 1; i < list.size(); ++i) {
            QVERIFY2(TakeComNum(list[i - 1].text).value_or(INT_MAX) <=
                         TakeComNum(list[i].text).value_or(INT_MAX),
                     qPrintable(list[i].text));
        }
    }
};

// No application object is created, so the port functions tested here have to work without one.
QTEST_APPLESS_MAIN(TestPortList)
#include "tst_port_list.moc"
