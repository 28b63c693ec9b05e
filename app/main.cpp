#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <memory>

#include <cstdio>

#include "form1.h"
#include "language.h"
#include "messages.h"
#include "record_location.h"
#include "simulated_radio.h"
#include "version.h"

using namespace pelora;

namespace {

// The translation context of the program's own words on the command line.
struct Program {
    Q_DECLARE_TR_FUNCTIONS(Program)
};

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
    useLanguageFor(QCoreApplication::arguments());
    QCommandLineParser parser;
    parser.setApplicationDescription(
        Program::tr("Reads, and sets once, the MMSI of a marine radio on a serial port."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(
        QStringLiteral("port"), Program::tr("Offers DEVICE in the port list (repeatable)."),
        QStringLiteral("DEVICE"));
    const QCommandLineOption simulateOption(
        QStringLiteral("simulate"), Program::tr("Offers a simulated radio in the port list."));
    const QCommandLineOption simulateMmsiOption(
        QStringLiteral("simulate-mmsi"),
        Program::tr("The simulated radio already holds this nine-digit MMSI."),
        QStringLiteral("DIGITS"));
    const QCommandLineOption languageOption(
        QStringLiteral("language"), Program::tr("The language of messages: ja or en."),
        QStringLiteral("LANGUAGE"));
    const QCommandLineOption recordOption(QStringLiteral("record"), messages::recordOptionHelp(),
                                          QStringLiteral("WHERE"));
    const QCommandLineOption noRecordOption(QStringLiteral("no-record"),
                                            messages::noRecordOptionHelp());
    parser.addOptions({portOption, simulateOption, simulateMmsiOption, languageOption,
                       recordOption, noRecordOption});
    parser.process(console);  // answers --help, --version and usage errors, and exits
    if (parser.isSet(languageOption) && !languageFromCode(parser.value(languageOption))) {
        std::fputs(qPrintable(messages::unknownLanguage(parser.value(languageOption)) + '\n'), stderr);
        std::exit(1);
    }
    Options options{parser.values(portOption),
                    parser.isSet(simulateOption) || parser.isSet(simulateMmsiOption),
                    parser.value(simulateMmsiOption)};
    try {
        options.record =
            RecordLocation::choose(parser.isSet(noRecordOption), parser.value(recordOption));
    } catch (const RecordError& error) {
        std::fputs(qPrintable(messages::recordProblem(error).replace(QLatin1String("\r\n"),
                                                                     QLatin1String("\n")) +
                              '\n'),
                   stderr);
        std::exit(1);
    }
    return options;
}

}  // namespace

int main(int argc, char* argv[]) {
    const Options options = parseCommandLine(argc, argv);

    QApplication app(argc, argv);
    describeProgram();
    useLanguageFor(QCoreApplication::arguments());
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
