/*
 * The first argument picks one of two settings kept in the shared record, and the rest goes to
 * that setting's own command line. Both work the same way: check the arguments, open the record,
 * write the new value if one was given, then read the value back and print it. What is printed is
 * therefore what the record holds, not an echo of the input. A RecordError on writing or reading
 * becomes kRecordFailed.
 */
#include <QList>
#include <QStringList>
#include <optional>

#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "frontend/messages.h"
#include "record/record_entry.h"
#include "session/session_messages.h"
#include "session/session_record.h"

namespace pelora::cli {

namespace {

// pelora-mmsi record benches [ROLE]: the group role whose members are the benches of a
// server's record, set by its owner or printed.
int runBenchRole(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("record benches"),
        Cli::tr("Makes the members of the server's group role ROLE the benches that share the "
                "record, and no other role. Without a role, prints it."),
        CommandLine::Option::Recording);
    commandLine.parse(arguments, 1);
    // Without an argument value(0) gives an empty string, so a missing role and an empty one both
    // mean print only.
    const QString role = commandLine.parser.positionalArguments().value(0);
    const auto record = commandLine.requiredRecord();
    std::optional<QString> current;
    try {
        if (!role.isEmpty()) {
            record->setBenchRole(role);
        }
        current = record->benchRole();
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    // With no role in the record standard output stays empty; the message for people is printed in
    // both cases.
    if (current) {
        printData(*current);
    }
    printHuman(messages::benchRole(current));
    return kDone;
}

// pelora-mmsi record require [LIST|--none]: what every bench sharing the record requires of a
// Set, set or printed.
int runRequire(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("record require"),
        Cli::tr("Sets what every bench sharing the record requires of a Set: a comma-separated "
                "list of %1. Without a list, prints it.")
            .arg(requirementCodes().join(QLatin1String(", "))),
        CommandLine::Option::Recording);
    const QCommandLineOption noneOption(QStringLiteral("none"),
                                        Cli::tr("Requires nothing of a Set any more."));
    commandLine.parser.addOption(noneOption);
    commandLine.parse(arguments, 1);
    const QStringList given = commandLine.parser.positionalArguments();
    const bool none = commandLine.parser.isSet(noneOption);
    // A list and --none contradict each other, so the pair is refused before the record is opened.
    if (!given.isEmpty() && none) {
        throw CommandExit{kUsage, messages::unexpectedArgument(given.first())};
    }
    QList<JobRequirement> required;
    // Empty pieces are skipped and spaces trimmed: for two known codes A and B, "A, B,,A" gives A
    // and B. One unknown code ends the command here, before the record is opened, so a list is
    // stored whole or not at all.
    for (const QString& code : given.value(0).split(u',', Qt::SkipEmptyParts)) {
        const auto requirement = requirementFromCode(code.trimmed());
        if (!requirement) {
            throw CommandExit{kUsage, messages::unknownRequirement(code.trimmed())};
        }
        if (!required.contains(*requirement)) {
            required.append(*requirement);
        }
    }
    const auto record = commandLine.requiredRecord();
    QStringList codes;
    try {
        // The list alone cannot tell "require nothing" from "only print", as it is empty in both
        // cases; hence the test of the arguments. With --none the empty list is stored and clears
        // the requirements.
        if (!given.isEmpty() || none) {
            record->requireDetails(required);
        }
        for (const JobRequirement requirement : record->requiredDetails()) {
            codes.append(requirementCode(requirement));
        }
    } catch (const RecordError& error) {
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    if (!codes.isEmpty()) {
        printData(codes.join(u','));
    }
    printHuman(messages::requirementsSet(codes));
    return kDone;
}

}  // namespace

int runRecord(const QStringList& arguments) {
    // Without any argument this is an empty string, which matches neither name and ends in the
    // usage error below.
    const QString subcommand = arguments.value(0);
    if (subcommand == QLatin1String("benches")) {
        return runBenchRole(arguments.mid(1));
    }
    if (subcommand == QLatin1String("require")) {
        return runRequire(arguments.mid(1));
    }
    throw CommandExit{kUsage, messages::unknownCommand(QStringLiteral("record ") + subcommand)};
}

}  // namespace pelora::cli
