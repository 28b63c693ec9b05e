/*
 * The command connects through a RadioRun, takes the MMSI and the related fields from its session
 * and prints them, with --expect comparing the MMSI to a given one. The output comes before the
 * exit status is settled, so a script gets what the radio holds even when the command then ends
 * with a failure. A failed connect is thrown as it came and prints no data.
 */
#include <QJsonObject>
#include <QJsonValue>

#include "cli/command_json.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/radio_run.h"
#include "frontend/messages.h"
#include "radio/mmsi_fields.h"
#include "record/record_export.h"

namespace pelora::cli {

int runRead(const QStringList& arguments) {
    using Option = CommandLine::Option;
    CommandLine commandLine(QStringLiteral("read"),
                            Cli::tr("Connects to the radio and prints its MMSI, or \"blank\"."),
                            Option::Radio | Option::Recording | Option::Json | Option::Trace);
    const QCommandLineOption expectOption(
        QStringLiteral("expect"),
        Cli::tr("Ends with exit status 8 unless the radio holds exactly this MMSI."),
        QStringLiteral("DIGITS"));
    commandLine.parser.addOption(expectOption);
    commandLine.parse(arguments);
    const QCommandLineParser& parser = commandLine.parser;
    RadioRun run(commandLine);
    run.traceTo(parser.value(commandLine.trace));
    if (auto failed = run.connect()) {
        throw *failed;
    }
    const QString mmsi = run.session().storedMmsi();
    const MmsiFields& fields = run.session().radioFields();
    const bool expects = parser.isSet(expectOption);
    const QString expected = parser.value(expectOption);
    // The comparison is of the exact text, and without --expect it counts as a match. A blank
    // radio gives an empty MMSI, so --expect 123456789 does not match it.
    const bool matches = !expects || mmsi == expected;
    if (parser.isSet(commandLine.json)) {
        QJsonObject object{
            {QStringLiteral("port"), run.portName()},
            {QStringLiteral("mmsi"), mmsi.isEmpty() ? QJsonValue() : QJsonValue(mmsi)},
            {QStringLiteral("wc"), textOrNull(fields.SMmsi_WC)},
            {QStringLiteral("ec"), textOrNull(fields.SMmsi_EC)},
            {QStringLiteral("recorded"),
             run.record() ? QJsonValue(run.connectRecorded()) : QJsonValue()}};
        // These two keys exist only with --expect, so their absence tells a script that nothing
        // was compared.
        if (expects) {
            object.insert(QStringLiteral("expected"), expected);
            object.insert(QStringLiteral("matches"), matches);
        }
        printJson(withKindOf(object, mmsi));
    } else {
        printData(mmsi.isEmpty() ? QStringLiteral("blank") : withControlsEscaped(mmsi));
    }
    // The radio's answer stands, but a read the record did not take is the record's failure.
    const int exitCode = !run.connectRecorded() ? kRecordFailed : matches ? kDone : kNotExpected;
    // A record failure outranks a mismatch in the status: when both happen, the command ends with
    // kRecordFailed while the message still tells of the mismatch. With a match the status can be
    // kRecordFailed too, returned below without a message from here.
    if (!matches) {
        throw CommandExit{exitCode, messages::notTheExpectedMmsi(expected, mmsi)};
    }
    return exitCode;
}

}  // namespace pelora::cli
