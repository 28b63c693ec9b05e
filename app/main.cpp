#include <QApplication>
#include <QCommandLineParser>

#include "form1.h"
#include "simulated_radio.h"

using namespace pelora;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PELORA_MMSI"));
    QApplication::setApplicationVersion(QStringLiteral(PELORA_VERSION));
    // Lets the desktop match the window to the program's menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral(PELORA_APP_ID));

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
    parser.process(app);

    QList<PortEntry> extraPorts;
    for (const QString& device : parser.values(portOption)) {
        extraPorts.append(describedPort({}, device));
    }

    std::unique_ptr<SimulatedRadio> simulator;
    if (parser.isSet(simulateOption) || parser.isSet(simulateMmsiOption)) {
        simulator = SimulatedRadio::start(parser.value(simulateMmsiOption));
        if (!simulator) {
            return 1;
        }
        extraPorts.append(describedPort(QStringLiteral("Radio Simulator"), simulator->devicePath()));
    }

    TForm1 form(extraPorts);
    form.show();
    return app.exec();
}
