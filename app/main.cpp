#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

#include <memory>

#include "form1.h"
#include "messages.h"
#include "record_location.h"
#include "simulated_radio.h"

using namespace pelora;

namespace {

struct Options {
    QStringList ports;
    bool simulate = false;
    QString simulateMmsi;
    RecordLocation record = RecordLocation::off();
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
    const QCommandLineOption recordOption(
        QStringLiteral("record"),
        QStringLiteral("Keeps the record in FILE, or on the PostgreSQL server at "
                       "postgresql://USER@HOST:PORT/DB (password from PGPASSWORD or ~/.pgpass). "
                       "Default: $PELORA_RECORD, else a file in the user's data folder."),
        QStringLiteral("WHERE"));
    const QCommandLineOption noRecordOption(QStringLiteral("no-record"),
                                            QStringLiteral("Records nothing."));
    parser.addOptions(
        {portOption, simulateOption, simulateMmsiOption, recordOption, noRecordOption});
    parser.process(console);  // answers --help, --version and usage errors, and exits
    Options options{parser.values(portOption),
                    parser.isSet(simulateOption) || parser.isSet(simulateMmsiOption),
                    parser.value(simulateMmsiOption)};
    try {
        options.record =
            RecordLocation::choose(parser.isSet(noRecordOption), parser.value(recordOption));
    } catch (const RecordError& error) {
        QTextStream(stderr) << messages::recordProblem(error).replace(QLatin1String("\r\n"),
                                                                       QLatin1String("\n"))
                            << '\n';
        std::exit(1);
    }
    return options;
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

    TForm1 form(extraPorts, options.record);
    form.show();
    return app.exec();
}
