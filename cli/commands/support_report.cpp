/*
 * The options are collected into a SupportReportInput, from which writeSupportReport() makes the
 * file. Only a missing --out and a failure to write the file are turned into an exit here; a
 * record address that cannot be read becomes part of the report. The outcome is told on standard
 * error.
 */
#include "checkup/support_report.h"

#include <QDir>

#include "cli/application.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "frontend/messages.h"
#include "session/session_messages.h"

namespace pelora::cli {

int runSupportReport(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("support-report"),
        Cli::tr("Writes a plain text file for the developers: the check-up of this bench, the "
                "versions, the system, the ports, the record's address without its password and "
                "the last rows made on this machine; with --port, the radio's connect and the line's "
                "exchanges. Nothing secret."),
        CommandLine::Option::Radio | CommandLine::Option::Recording);
    // This is a const reference to the parser that is filled below, so it sees the parsed values;
    // options have to be added through commandLine itself.
    const QCommandLineParser& parser = commandLine.parser;
    const QCommandLineOption out(QStringLiteral("out"), Cli::tr("The file to write the report to."),
                                 QStringLiteral("FILE"));
    commandLine.parser.addOption(out);
    commandLine.parse(arguments);
    if (!parser.isSet(out)) {
        throw CommandExit{kUsage, messages::noReportFileGiven()};
    }
    SupportReportInput input;
    // The report is wanted most when something is broken, so a bad record address is noted in the
    // input and the work goes on.
    try {
        input.record = commandLine.shared.recordLocation(parser);
    } catch (const RecordError& error) {
        input.recordAddressProblem = messages::recordProblem(error);
    }
    // radioPort() gets this pointer by reference and may place a simulated radio in it. It is
    // declared in this scope so that such a radio lives until the report is written.
    std::unique_ptr<SimulatedRadio> simulator;
    input.radioPort = commandLine.radioPort(simulator);
    input.pages = pageSupport();
    // This form is only for the messages, for example out\report.txt for out/report.txt on
    // Windows; the file is written under the name as given.
    const QString path = QDir::toNativeSeparators(parser.value(out));
    if (const auto problem = writeSupportReport(parser.value(out), input)) {
        throw CommandExit{kReportFailed, messages::supportReportNotWritten(path, *problem)};
    }
    printHuman(messages::supportReportWritten(path));
    return kDone;
}

}  // namespace pelora::cli
