/*
 * The printers are gathered in full first and then printed one by one, as a JSON object or as a
 * TAB-separated line. A problem reported by listPrinters() ends the command with kPrintFailed
 * before any row is out. An empty list is no failure: a person reads a message on standard error,
 * standard output stays empty and the status is kDone.
 */
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include "certificate/printing.h"
#include "cli/application.h"
#include "cli/command_json.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "frontend/print_messages.h"
#include "record/record_export.h"

namespace pelora::cli {

int runPrinters(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("printers"),
        Cli::tr("Lists the printers this system offers, for --print-label and "
                "--print-certificate: name and description, TAB-separated, then whether it is "
                "the default printer and whether it is stopped."),
        CommandLine::Option::Json);
    commandLine.parse(arguments);
    QList<SystemPrinter> printers;
    if (const auto problem = listPrinters(printers)) {
        throw CommandExit{kPrintFailed, *problem};
    }
    for (const SystemPrinter& printer : printers) {
        if (commandLine.parser.isSet(commandLine.json)) {
            printJson({{QStringLiteral("name"), printer.name},
                       {QStringLiteral("description"), textOrNull(printer.description)},
                       {QStringLiteral("default"), printer.isDefault},
                       {QStringLiteral("stopped"), printer.isStopped}});
            continue;
        }
        // The marks are words for scripts, the same in every language.
        QStringList fields{withControlsEscaped(printer.name),
                           withControlsEscaped(printer.description)};
        // A mark is added only when it applies, with no empty field in its place. A stopped
        // printer that is not the default has "stopped" as its third field, one that is both has
        // it as its fourth, so a reader must look for the word and not the column.
        if (printer.isDefault) {
            fields.append(QStringLiteral("default"));
        }
        if (printer.isStopped) {
            fields.append(QStringLiteral("stopped"));
        }
        // Name and description were escaped before this join, so a TAB inside a name cannot start
        // a new column.
        printData(fields.join(u'\t'));
    }
    if (printers.isEmpty()) {
        printHuman(messages::noPrinters());
    }
    return kDone;
}

}  // namespace pelora::cli
