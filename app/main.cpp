#include <QApplication>
#include <QCommandLineParser>

#include <memory>

#include "form1.h"
#include "simulated_radio.h"

using namespace pelora;

namespace {

struct Options {
    QStringList ports;
    bool simulate = false;
    QString simulateMmsi;
};

void describeProgram() {
    QCoreApplication::setApplicationName(QStringLiteral("PELORA_MMSI"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELORA_VERSION));
}

// Reads the command line with a plain core application, so that --help and --version answer
// on a console or over SSH, where no screen can be had.
Options parseCommandLine(int argc, char* argv[]) {
    QCoreApplication console(argc, argv);
    describeProgram();
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads, and sets once, the MMSI of a marine radio on a serial port."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), QStringLiteral("Offers DEVICE in the port list (repeatable)."),
        QStringLiteral("DEVICE"));
    const QCommandLineOption simulateOption(
        QStringLiteral("simulate"), QStringLiteral("Offers a simulated radio in the port list."));
    const QCommandLineOption simulateMmsiOption(
        QStringLiteral("simulate-mmsi"),
        QStringLiteral("The simulated radio already holds this nine-digit MMSI."),
        QStringLiteral("DIGITS"));
    parser.addOptions({portOption, simulateOption, simulateMmsiOption});
    parser.process(console);  // answers --help, --version and usage errors, and exits
    return {parser.values(portOption),
            parser.isSet(simulateOption) || parser.isSet(simulateMmsiOption),
            parser.value(simulateMmsiOption)};
}

}  // namespace

int main(int argc, char* argv[]) {
    const Options options = parseCommandLine(argc, argv);

    QApplication app(argc, argv);
    describeProgram();
    // Lets the desktop match the window to the program's menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral(PELORA_APP_ID));

    QList<PortEntry> extraPorts;
    for (const QString& device : options.ports) {
        extraPorts.append(describedPort({}, device));
    }

    std::unique_ptr<SimulatedRadio> simulator;
    if (options.simulate) {
        simulator = SimulatedRadio::start(options.simulateMmsi);
        if (!simulator) {
            return 1;
        }
        extraPorts.append(describedPort(QStringLiteral("Radio Simulator"), simulator->devicePath()));
    }

    TForm1 form(extraPorts);
    form.show();
    return app.exec();
}
