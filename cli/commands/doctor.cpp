/*
 * Runs the bench's checks in one call, then prints the results one line each, as JSON objects or
 * as text. The exit status comes from the whole list once it has been printed.
 */
#include <QJsonObject>
#include <QLatin1String>
#include <QList>
#include <memory>

#include "checkup/checkup.h"
#include "cli/application.h"
#include "cli/command_json.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "sim/simulated_radio.h"

namespace pelora::cli {

int runDoctor(const QStringList& arguments) {
    using Option = CommandLine::Option;
    CommandLine commandLine(
        QStringLiteral("doctor"),
        Cli::tr("Checks this bench: the program, the ports and their adapters, with --port the "
                "radio, and the record. One line per check, \"ok\", \"warning\" or "
                "\"problem\", with what to do; exit status 11 when a check finds a problem."),
        Option::Radio | Option::Recording | Option::Json);
    commandLine.parse(arguments);
    const QCommandLineParser& parser = commandLine.parser;
    // Declared here because radioPort takes it by reference: whatever it puts there lives until
    // the command returns, and so through the checks.
    std::unique_ptr<SimulatedRadio> simulator;
    const CheckupRequest request{commandLine.radioPort(simulator), commandLine.recordLocation(),
                                 pageSupport()};
    const QList<Check> checks = checkBench(request);
    for (const Check& check : checks) {
        if (parser.isSet(commandLine.json)) {
            // Indexed by the verdict's numeric value: 0 gives "ok", 1 "warning", 2 "problem". The
            // words must keep the enum's order, and a verdict added there needs its word here too.
            static constexpr const char* kVerdicts[] = {"ok", "warning", "problem"};
            printJson({{QStringLiteral("verdict"),
                        QLatin1String(kVerdicts[static_cast<int>(check.verdict)])},
                       {QStringLiteral("finding"), check.finding},
                       {QStringLiteral("fix"), textOrNull(check.fix)}});
        } else {
            printData(checkLine(check));
        }
    }
    return anyProblem(checks) ? kBenchProblem : kDone;
}

}  // namespace pelora::cli
