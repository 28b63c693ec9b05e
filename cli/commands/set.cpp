/*
 * One MMSI is written to one radio, from checking the options to printing the pages. Whatever can
 * be refused from the command line alone is refused before the connect. The session then runs the
 * Set by the SetRules and puts its questions to ConsoleQuestions, which answers from the options
 * or the terminal and remembers the warnings accepted. The result is turned into a message, an
 * exit status and data on standard output; certificate and prints follow only for a confirmed Set,
 * as they are made from its row in the record.
 */
#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

#include "cli/command_json.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/console_questions.h"
#include "cli/exit_codes.h"
#include "cli/print_options.h"
#include "cli/radio_run.h"
#include "cli/row_pages.h"
#include "cli/set_report.h"
#include "frontend/messages.h"
#include "record/record_entry.h"
#include "record/this_machine.h"

namespace pelora::cli {

namespace {

/// The options that name a Set's job, one for each detail.
struct JobOptions {
    QCommandLineOption vessel{QStringLiteral("vessel"), Cli::tr("The vessel's name."),
                              QStringLiteral("NAME")};
    QCommandLineOption callSign{QStringLiteral("call-sign"), Cli::tr("The vessel's call sign."),
                                QStringLiteral("TEXT")};
    QCommandLineOption licence{QStringLiteral("licence"),
                               Cli::tr("The number of the licence or certificate the MMSI is on."),
                               QStringLiteral("NUMBER")};
    QCommandLineOption radioModel{QStringLiteral("radio-model"), Cli::tr("The radio's model."),
                                  QStringLiteral("TEXT")};
    QCommandLineOption radioSerial{QStringLiteral("radio-serial"),
                                   Cli::tr("The radio's serial number."), QStringLiteral("TEXT")};
    QCommandLineOption technician{QStringLiteral("technician"),
                                  Cli::tr("Who programs the radio; the user's name by default."),
                                  QStringLiteral("NAME")};
    QCommandLineOption note{QStringLiteral("note"), Cli::tr("A note for the record."),
                            QStringLiteral("TEXT")};
    QCommandLineOption mmsiAgain{
        QStringLiteral("mmsi-again"),
        Cli::tr("The MMSI a second time, from the licence; required when the record requires "
                "retype and --yes is given."),
        QStringLiteral("DIGITS")};

    // This has to run before the command line is parsed; details() and again() read the parsed
    // values after it.
    void addTo(QCommandLineParser& parser) const {
        parser.addOptions(
            {vessel, callSign, licence, radioModel, radioSerial, technician, note, mmsiAgain});
    }

    // The values fill JobDetails by position, and as all are strings the compiler would not notice
    // two that were swapped: keep this order in step with the type's fields. The technician is
    // tested with isSet(), so an empty name given on purpose stays empty and is not replaced by
    // technicianName().
    [[nodiscard]] JobDetails details(const QCommandLineParser& parser) const {
        return {parser.value(vessel),
                parser.value(callSign),
                parser.value(licence),
                parser.value(radioModel),
                parser.value(radioSerial),
                parser.isSet(technician) ? parser.value(technician) : technicianName(),
                parser.value(note)};
    }

    // None means that the option was not given, which ConsoleQuestions::askJob() treats
    // differently from an empty value: an empty value still counts as an entry and is passed on.
    [[nodiscard]] std::optional<QString> again(const QCommandLineParser& parser) const {
        return parser.isSet(mmsiAgain) ? std::optional(parser.value(mmsiAgain)) : std::nullopt;
    }
};

}  // namespace

int runSet(const QStringList& arguments) {
    using Option = CommandLine::Option;
    CommandLine commandLine(
        QStringLiteral("set"),
        Cli::tr("Connects to a radio without an MMSI, writes the MMSI once asked "
                "twice, and reads it back."),
        Option::Radio | Option::Recording | Option::Json | Option::Trace);
    QCommandLineParser& parser = commandLine.parser;
    const QCommandLineOption mmsiOption(
        QStringLiteral("mmsi"), Cli::tr("The nine digits to write."), QStringLiteral("DIGITS"));
    const QCommandLineOption yesOption(
        QStringLiteral("yes"),
        Cli::tr("Answers Yes to every question but one: an MMSI that the record holds from "
                "another Set is refused (exit status 14) unless --replacing-row names it."));
    const QCommandLineOption replacingRowOption(
        QStringLiteral("replacing-row"),
        Cli::tr("The record's row of the Set of the same MMSI whose radio this one replaces; "
                "it must be the newest Set of that MMSI. Without it, a person answers that "
                "question on the terminal."),
        QStringLiteral("ROW"));
    const QCommandLineOption dryRunOption(
        QStringLiteral("dry-run"),
        Cli::tr("Goes up to the first write, prints the lines it would send, sends nothing."));
    const QCommandLineOption allowUnallocatedMidOption(
        QStringLiteral("allow-unallocated-mid"),
        Cli::tr("Writes a number whose MID no country holds, once asked; without it such a "
                "number is refused."));
    parser.addOptions(
        {mmsiOption, yesOption, replacingRowOption, dryRunOption, allowUnallocatedMidOption});
    const JobOptions jobOptions;
    jobOptions.addTo(parser);
    const QCommandLineOption certificateOption(
        QStringLiteral("certificate"),
        Cli::tr("Once the read-back confirms the MMSI, writes its certificate to FILE (PDF)."),
        QStringLiteral("FILE"));
    parser.addOption(certificateOption);
    const PrintOptions printOptions;
    printOptions.addTo(parser);
    commandLine.parse(PrintOptions::withDefaultPrinters(arguments));
    if (!parser.isSet(mmsiOption)) {
        throw CommandExit{kUsage, messages::noMmsiGiven()};
    }
    const QList<PrintRequest> prints = printOptions.requests(parser);
    // This comes before the radio is touched, so a printer refused here cannot leave a written
    // radio without its pages.
    requirePrinters(prints);
    const QString digits = parser.value(mmsiOption);
    SetRules rules;
    rules.unallocatedMid = parser.isSet(allowUnallocatedMidOption) ? UnallocatedMidPolicy::Ask
                                                                    : UnallocatedMidPolicy::Refuse;
    rules.dryRun = parser.isSet(dryRunOption);
    // Whether a second radio may take a number is a person's word: --yes never gives it.
    if (parser.isSet(replacingRowOption)) {
        bool isNumber = false;
        // toLongLong() gives 0 for text that is no number, so only the flag tells a bad value
        // apart: "12" gives 12 and true, "12a" gives 0 and false, which is a usage error.
        rules.replacingRow = parser.value(replacingRowOption).toLongLong(&isNumber);
        if (!isNumber) {
            throw CommandExit{kUsage, messages::notARow(parser.value(replacingRowOption))};
        }
    }
    // The whole "or" is the condition of the choice. With --yes, with --replacing-row 12 or with
    // both, the policy is Refuse; only with neither is it Ask, which leaves the question to a
    // person.
    rules.sameMmsi = parser.isSet(yesOption) || rules.replacingRow ? SameMmsiPolicy::Refuse
                                                                   : SameMmsiPolicy::Ask;
    RadioRun run(commandLine);
    // The pages are made from the Set's row: without a record there is none, and the radio
    // must not be written for pages that cannot come.
    if (!prints.isEmpty() && !run.record()) {
        throw CommandExit{kUsage, messages::nothingRecorded()};
    }
    run.traceTo(parser.value(commandLine.trace));
    const JobDetails job = jobOptions.details(parser);
    // Trimming here affects only the JSON; the questions below get the job as it was typed.
    const QJsonObject jobJson = jsonOf(trimmedJob(job));
    // This object must live as long as the two lambdas below, which hold it by reference, and it
    // is asked again after the Set for the warnings and for whether anybody could answer.
    ConsoleQuestions questions(parser.isSet(yesOption), job, jobOptions.again(parser));
    // What the JSON of every result holds; a Set that went as far as the radio adds its lines.
    const auto resultObject = [&](const QString& result, const QString& message,
                                  const QJsonValue& recorded, const QJsonValue& row) {
        // The warnings are read when the lambda is called, not when it is made: after a failed
        // connect the array is empty, after the Set it holds each warning that was answered Yes.
        return QJsonObject{
            {QStringLiteral("port"), run.portName()},
            {QStringLiteral("mmsi"), digits},
            {QStringLiteral("result"), result},
            {QStringLiteral("recorded"), recorded},
            {QStringLiteral("row"), row},
            {QStringLiteral("message"), message},
            {QStringLiteral("warnings"), QJsonArray::fromStringList(questions.answeredWarnings())},
            {QStringLiteral("job"), jobJson}};
    };
    const auto printResult = [&](const QString& result, const QString& message,
                                 const QJsonValue& recorded, const QJsonValue& row) {
        printHuman(message);
        if (parser.isSet(commandLine.json)) {
            printJson(withKindOf(resultObject(result, message, recorded, row), digits));
        }
    };

    // A failed connect is returned and not thrown, so that --json still gets an object with the
    // result "failed". No Set has begun, so recorded and row are null.
    if (const auto failed = run.connect()) {
        printResult(QStringLiteral("failed"), failed->message, QJsonValue(), QJsonValue());
        return failed->exitCode;
    }
    const SetResult result = run.session().set(digits, questions, rules);
    const SetReport report = reportOf(result);
    // Declined also covers a person who answered No. Only when there was no terminal to ask on
    // does the message say so in place of the usual outcome.
    const bool nobodyAsked =
        result.outcome == SetResult::Outcome::Declined && questions.hadNobodyToAsk();
    // Nobody was asked before the row: there is no row whose outcome the record missed.
    const QString message = nobodyAsked ? messages::noTerminalToAsk() : outcomeMessage(result);
    // A failed Set leaves here with its message and, with --json, its object, which has no lines
    // key. Without --json nothing goes to standard output, not even the result word.
    if (result.outcome == SetResult::Outcome::Failed) {
        printResult(report.result, message, recordedOf(result), rowOrNull(result.recordRow));
        return report.exitCode;
    }
    printHuman(message);
    if (parser.isSet(commandLine.json)) {
        QJsonObject object =
            resultObject(report.result, message, recordedOf(result), rowOrNull(result.recordRow));
        // The key is left out when there are no lines. Each one is trimmed, so the line ending
        // that belongs to the radio's protocol does not show up in the data.
        if (!result.lines.isEmpty()) {
            QJsonArray lines;
            for (const QByteArray& sent : result.lines) {
                lines.append(QString::fromLatin1(sent.trimmed()));
            }
            object.insert(QStringLiteral("lines"), lines);
        }
        printJson(withKindOf(object, digits));
    } else {
        // In plain text the radio's lines come first and the result word is the last line, so a
        // script can find the result without knowing how many lines precede it.
        for (const QByteArray& sent : result.lines) {
            printData(QString::fromLatin1(sent.trimmed()));
        }
        printData(report.result);
    }
    // By now the result is out, so trouble with the certificate does not hide from a script that
    // the radio holds its MMSI.
    if (parser.isSet(certificateOption) && result.outcome == SetResult::Outcome::Confirmed) {
        writeCertificateOf(run.record(), result.recordRow, CertificatePage::Certificate,
                           parser.value(certificateOption));
    }
    // The order of the conditions matters: printPages() does the printing and is reached only if
    // pages were asked for and the Set is confirmed. If it fails, kPrintFailed replaces the Set's
    // own status, though the radio has been written and the result printed.
    if (!prints.isEmpty() && result.outcome == SetResult::Outcome::Confirmed &&
        !printPages(entryOf(run.record(), result.recordRow), prints)) {
        return kPrintFailed;
    }
    return report.exitCode;
}

}  // namespace pelora::cli
