// The advice that follows the system's words when a port does not open, for the system's own
// error codes: built for Windows too, where it runs under Wine.

#include <QTest>

#include "frontend/language.h"
#include "ports/os_calls.h"
#include "session/session_messages.h"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#endif

using namespace pelora;

namespace {

// Compared word for word, line breaks and all, so rewording the advice in the program means
// changing it here too.
const QString kNotPresent = QStringLiteral(
    "No such port is present now: plug the adapter in and choose its port again (pelora-mmsi "
    "ports also lists adapters whose driver does not work).");
const QString kInUse =
    QStringLiteral("The port is in use by another program: close that program.");

}  // namespace

// Qt Test runs each test once for every row that the slot of the same name ending in _data adds.
class TestPortAdvice : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first row: the expected texts below are English, so the language must
    // be fixed by then.
    void initTestCase() { useLanguage(Language::English); }

    void adviceForTheSystemsCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("advice");
#ifdef Q_OS_WIN
        // The cast matters: Windows defines these codes as long, and a row's value must have
        // exactly its column's type, here int.
        QTest::newRow("file not found") << int(ERROR_FILE_NOT_FOUND) << kNotPresent;
        QTest::newRow("access denied: another program has it") << int(ERROR_ACCESS_DENIED) << kInUse;
        QTest::newRow("sharing violation") << int(ERROR_SHARING_VIOLATION) << kInUse;
        QTest::newRow("other") << int(ERROR_GEN_FAILURE) << QString();
#else
        QTest::newRow("no such device") << ENOENT << kNotPresent;
        QTest::newRow("busy, holder not seen") << EBUSY << kInUse;
        // An empty advice stands for a code that gets none: the message must then end with the
        // system's own text.
        QTest::newRow("other") << EIO << QString();
#endif
    }
    void adviceForTheSystemsCode() {
        QFETCH(int, code);
        QFETCH(QString, advice);
        // A name no process holds and no device has, so that only the code decides.
        const PortError error =
            os::openFailure(QStringLiteral("COM197"), code, QStringLiteral("The system's text"));
        // For ENOENT, which is 2 on Linux, this gives "Unable to open com port (Error: 2)", the
        // system's text on the next line, then a blank line and kNotPresent.
        const QString expected =
            QStringLiteral("Unable to open com port (Error: %1)\nThe system's text").arg(code);
        QCOMPARE(messages::portError(error),
                 advice.isEmpty() ? expected : expected + QStringLiteral("\n\n") + advice);
    }

    void adviceForAnAdapterWithoutWorkingPort_data() {
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("advice");
        // The cause is stored as an int and cast back to the enum in the test. Qt Test turns the
        // plain literals into the QString that the other two columns hold.
        QTest::newRow("Linux, no driver took it")
            << int(DeviceProblem::Cause::ModuleNotLoaded) << "pl2303"
            << "No driver has taken Prolific PL2303 (serial A1): load it (sudo modprobe pl2303).";
        QTest::newRow("Windows, no driver installed")
            << int(DeviceProblem::Cause::DriverNotInstalled) << "Prolific's PL2303 driver"
            << "No driver is installed for Prolific PL2303 (serial A1): install Prolific's PL2303 "
               "driver.";
        // The driver is left empty because this advice names none; it is the one row whose text
        // shows the problem code.
        QTest::newRow("Windows, the driver refuses the chip")
            << int(DeviceProblem::Cause::DriverFailed) << ""
            << "The driver of Prolific PL2303 (serial A1) does not start it (problem code 10): "
               "install the driver of the adapter's maker; a chip that the newest driver refuses "
               "needs another cable.";
    }
    void adviceForAnAdapterWithoutWorkingPort() {
        QFETCH(int, cause);
        QFETCH(QString, driver);
        QFETCH(QString, advice);
        // Name, serial and problem code 10 are the same for all rows, so only the cause and the
        // driver change the advice.
        const DeviceProblem problem{static_cast<DeviceProblem::Cause>(cause), "Prolific PL2303",
                                    "A1", driver, 10};
        QCOMPARE(messages::deviceProblem(problem), advice);
    }
};

QTEST_GUILESS_MAIN(TestPortAdvice)
#include "tst_port_advice.moc"
