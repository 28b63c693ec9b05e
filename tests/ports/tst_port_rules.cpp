/*
 * Checks the rules that take a port number out of a COM name, a port name out of a device
 * description, and a clean string out of a buffer with NULs. QTest runs a test once per row of the
 * _data function that shares its name, and QFETCH reads the row's columns. The tests share no
 * state.
 */
#include <QTest>

#include "ports/port_rules.h"

using namespace pelora;

namespace {
// Stands for an empty optional in the tables; no number can collide with it, because a sign is
// refused.
constexpr int kNone = -1;
}

class TestPortRules : public QObject {
    Q_OBJECT

private slots:
    void comPortNumber_data() {
        QTest::addColumn<QString>("portName");
        QTest::addColumn<int>("number");
        QTest::newRow("COM7") << "COM7" << 7;
        QTest::newRow("lower case") << "com7" << 7;
        QTest::newRow("mixed case, two digits") << "Com12" << 12;
        QTest::newRow("leading zero") << "COM03" << 3;
        QTest::newRow("printer port") << "LPT1" << kNone;
        QTest::newRow("no number") << "COM" << kNone;
        QTest::newRow("letter after the number") << "COM1A" << kNone;
        QTest::newRow("blank before the number") << "COM 1" << kNone;
        QTest::newRow("signed number") << "COM-1" << kNone;
        QTest::newRow("prefix not at the start") << "XCOM1" << kNone;
        QTest::newRow("empty") << "" << kNone;
        QTest::newRow("largest int") << "COM2147483647" << 2147483647;
        // One above the largest 32-bit int, so it must be refused, not wrapped to a negative
        // number.
        QTest::newRow("too large for an int") << "COM2147483648" << kNone;
    }
    void comPortNumber() {
        QFETCH(QString, portName);
        QFETCH(int, number);
        // The slot has the same name and hides the function, hence the pelora:: qualifier.
        QCOMPARE(pelora::comPortNumber(portName.toStdWString()).value_or(kNone), number);
    }

    void portNameInParentheses_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("portName");
        QTest::addColumn<bool>("found");
        QTest::newRow("Windows port") << "USB Serial Port (COM9)" << "COM9" << true;
        // The last pair of parentheses counts: COM3, not A.
        QTest::newRow("parentheses before the port")
            << "Dual Port (A) Adapter (COM3)" << "COM3" << true;
        QTest::newRow("path") << "Radio Simulator (/dev/pts/4)" << "/dev/pts/4" << true;
        // Found, yet empty, so the table needs a found column beside the name.
        QTest::newRow("empty parentheses") << "Port ()" << "" << true;
        QTest::newRow("no parentheses") << "Printer Port" << "" << false;
        QTest::newRow("unclosed") << "Port (COM3" << "" << false;
        QTest::newRow("closed only") << "Port COM3)" << "" << false;
    }
    void portNameInParentheses() {
        QFETCH(QString, text);
        QFETCH(QString, portName);
        QFETCH(bool, found);
        // The result is a view into this string, so the string needs a name and must outlive it.
        const std::wstring wideText = text.toStdWString();
        const std::optional<std::wstring_view> name = pelora::portNameInParentheses(wideText);
        QCOMPARE(name.has_value(), found);
        if (found) {
            QCOMPARE(QString::fromStdWString(std::wstring(*name)), portName);
        }
    }

    void systemStringsEndAtTheirFirstNul() {
        // The length 13 is 4 + 2 + 7 characters; without it the constructor would stop at the
        // first NUL itself.
        QCOMPARE(cutAtFirstNul(std::wstring(L"COM3\0\0garbage", 13)), std::wstring(L"COM3"));
        QCOMPARE(cutAtFirstNul(L"COM3"), std::wstring(L"COM3"));
        QCOMPARE(cutAtFirstNul(std::wstring(L"\0COM3", 5)), std::wstring());
    }
};

QTEST_APPLESS_MAIN(TestPortRules)
#include "tst_port_rules.moc"
