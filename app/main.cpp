#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <memory>
#include <optional>

#include <cstdio>

#include "frontend/language.h"
#include "frontend/messages.h"
#include "frontend/process_start.h"
#include "frontend/program_options.h"
#include "record/record_location.h"
#include "session/session_messages.h"
#include "sim/simulated_radio.h"
#include "ui/form1.h"
#include "ui/message_boxes.h"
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
    /// Why the record named by --record or PELORA_RECORD cannot be used.
    std::optional<RecordError> recordRefused;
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
    const SharedOptions shared;
    shared.addTo(parser, true, true);
    parser.process(console);  // answers --help, --version and usage errors, and exits
    if (const QString problem = shared.languageProblem(parser); !problem.isEmpty()) {
        std::fputs(qPrintable(problem + '\n'), stderr);
        std::exit(1);
    }
    Options options{parser.values(shared.port), shared.simulated(parser),
                    parser.value(shared.simulateMmsi), RecordLocation::off(), std::nullopt};
    try {
        options.record = shared.recordLocation(parser);
    } catch (const RecordError& error) {
        options.recordRefused = error;
    }
    return options;
}

// Said on the console too, for a start from a terminal; started from a menu, the operator
// sees only the box.
void tellOperator(QMessageBox::Icon icon, const QString& text) {
    std::fputs(qPrintable(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")) +
                          '\n'),
               stderr);
    showMessageBox(nullptr, icon, QCoreApplication::applicationName(), text);
}

}  // namespace

int main(int argc, char* argv[]) {
    prepareProcess();
    const Options options = parseCommandLine(argc, argv);

    QApplication app(argc, argv);
    describeProgram();
    useLanguageFor(QCoreApplication::arguments());
    // Lets the desktop match the window to the program's menu entry and icon.
    QApplication::setDesktopFileName(QStringLiteral(PELORA_APP_ID));
    if (options.recordRefused) {
        // Rather than run without the record the workshop set up.
        tellOperator(QMessageBox::Critical, messages::recordProblem(*options.recordRefused));
        return 1;
    }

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
    quitOnEndRequest();
    const int status = app.exec();
    // A Set's outcome that the record still does not take is named, never lost in silence.
    if (const QString kept = messages::outcomesKeptAtExit(form.session().keepUnrecordedOutcomes());
        !kept.isEmpty()) {
        tellOperator(QMessageBox::Warning, kept);
    }
    return status;
}
