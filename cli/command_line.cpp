/*
 * Declares the options a command takes, parses its arguments and gives it the record and the
 * radio's port they name. The constructor only registers options; parse() must run before the
 * other methods, which read the parsed values. What stops a command, help included, is thrown as a
 * CommandExit with its exit code and text.
 */
#include "cli/command_line.h"

#include <QCoreApplication>

#include "cli/commands.h"
#include "cli/exit_codes.h"
#include "cli/port_argument.h"
#include "frontend/messages.h"
#include "session/session_messages.h"

namespace pelora::cli {

// The json and trace options are always constructed but join the parser only when the command
// takes them; otherwise the parser refuses them as unknown.
CommandLine::CommandLine(QString command, const QString& description, Options takes)
    : json(QStringLiteral("json"), Cli::tr("Prints the result as one JSON object.")),
      trace(QStringLiteral("trace"),
            Cli::tr("As the program ends, whatever happened, writes every command's outcome and "
                    "the line's last exchanges to FILE."),
            QStringLiteral("FILE")),
      m_command(std::move(command)) {
    parser.setApplicationDescription(description);
    shared.addTo(parser, takes.testFlag(Option::Radio), takes.testFlag(Option::Recording));
    if (takes.testFlag(Option::Json)) {
        parser.addOption(json);
    }
    if (takes.testFlag(Option::Trace)) {
        parser.addOption(trace);
    }
}

void CommandLine::parse(const QStringList& arguments, qsizetype positionals) {
    // Each call adds the help option anew, so parse() is meant to be called once per object.
    const QCommandLineOption help = parser.addHelpOption();
    const QString program = QCoreApplication::applicationName();
    // The parser skips the first entry as the program's name; without it, the first real argument
    // would be lost.
    if (!parser.parse(QStringList{program + ' ' + m_command} + arguments)) {
        throw CommandExit{kUsage, program + QStringLiteral(": ") + parser.errorText()};
    }
    if (parser.isSet(help)) {
        throw CommandExit{kDone, {}, parser.helpText()};
    }
    // Names the first argument too many: with one allowed and "a b c" given, value(1) is "b".
    if (parser.positionalArguments().size() > positionals) {
        throw CommandExit{
            kUsage, messages::unexpectedArgument(parser.positionalArguments().value(positionals))};
    }
    if (const QString problem = shared.languageProblem(parser); !problem.isEmpty()) {
        throw CommandExit{kUsage, problem};
    }
}

RecordLocation CommandLine::recordLocation() const {
    try {
        return shared.recordLocation(parser);
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
}

std::unique_ptr<SessionRecord> CommandLine::requiredRecord() const {
    auto record = SessionRecord::open(recordLocation());
    if (!record) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }
    return record;
}

// Simulation wins over a given port. The caller receives the simulated radio and must keep it
// while using the returned path. An empty result means that no port was named.
QString CommandLine::radioPort(std::unique_ptr<SimulatedRadio>& simulator) const {
    if (shared.simulated(parser)) {
        simulator = SimulatedRadio::start(parser.value(shared.simulateMmsi));
        if (!simulator) {
            throw CommandExit{kUsage, {}};
        }
        return simulator->devicePath();
    }
    return parser.isSet(shared.port) ? deviceNamed(parser.value(shared.port)) : QString();
}

}  // namespace pelora::cli
