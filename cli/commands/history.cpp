#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include "cli/command_json.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/console.h"
#include "cli/exit_codes.h"
#include "frontend/messages.h"
#include "record/record_export.h"
#include "session/session_messages.h"
#include "session/session_record.h"

namespace pelora::cli {

namespace {

/// The start of the day @p text names (YYYY-MM-DD, local time), or the moment it names
/// (ISO 8601); invalid for neither.
QDateTime sinceWhen(const QString& text) {
    const QDate day = QDate::fromString(text, Qt::ISODate);
    return day.isValid() ? day.startOfDay() : QDateTime::fromString(text, Qt::ISODate);
}

QString lineOf(const RecordEntry& entry) {
    const QString time = entry.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const auto orDash = [](const QString& text) {
        return text.isEmpty() ? QStringLiteral("-") : text;
    };
    QStringList fields{QString::number(entry.id),     time,
                       eventCode(entry.event),        entry.host,
                       entry.port.portName,           orDash(entry.port.usbSerialNumber),
                       orDash(entry.mmsiBefore),      orDash(entry.mmsiRequested),
                       statusCode(entry.status),      orDash(entry.job.vessel),
                       orDash(entry.job.radioSerial), orDash(writerSeenByServer(entry))};
    // A name from the record may hold anything: it must not add a field or a line, or steer
    // the terminal.
    for (QString& field : fields) {
        field = withControlsEscaped(field);
    }
    return fields.join(u'\t');
}

/// On a server's record, a line on standard error that says how it is reached, so that
/// whoever reads the rows knows whether they came encrypted from the server named.
void tellConnection(SessionRecord& record) {
    if (record.location().kind() == RecordLocation::Kind::Server) {
        printHuman(messages::recordConnection(record.location(), record.connectionSecurity()));
    }
}

}  // namespace

int runHistory(const QStringList& arguments) {
    using Option = CommandLine::Option;
    CommandLine commandLine(
        QStringLiteral("history"),
        Cli::tr("Prints the record, newest first: row, time, event, host, port, adapter's serial "
                "number, MMSI before, MMSI asked for, outcome, vessel, radio serial number, the "
                "server's login that wrote it (login@address); a Set whose program died is "
                "\"interrupted\"."),
        Option::Recording | Option::Json);
    QCommandLineParser& parser = commandLine.parser;
    const QCommandLineOption csvOption(QStringLiteral("csv"),
                                       Cli::tr("Prints CSV (RFC 4180) with a header row."));
    const QCommandLineOption sinceOption(
        QStringLiteral("since"), Cli::tr("Only rows from DATE (YYYY-MM-DD, local time) on."),
        QStringLiteral("DATE"));
    const QCommandLineOption mmsiOption(
        QStringLiteral("mmsi"),
        Cli::tr("Only rows whose MMSI before or asked for begins with DIGITS."),
        QStringLiteral("DIGITS"));
    const QCommandLineOption vesselOption(
        QStringLiteral("vessel"),
        Cli::tr("Only Sets whose vessel name or call sign contains TEXT."), QStringLiteral("TEXT"));
    parser.addOptions({csvOption, sinceOption, mmsiOption, vesselOption});
    commandLine.parse(arguments);

    RecordFilter filter;
    if (parser.isSet(sinceOption)) {
        filter.since = sinceWhen(parser.value(sinceOption));
        if (!filter.since.isValid()) {
            throw CommandExit{kUsage, messages::notADate()};
        }
    }
    filter.mmsi = parser.value(mmsiOption);
    filter.vessel = parser.value(vesselOption);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,9}$"));
    if (parser.isSet(mmsiOption) && !digits.match(filter.mmsi).hasMatch()) {
        throw CommandExit{kUsage, messages::notAnMmsiFilter()};
    }
    if (parser.isSet(csvOption) && parser.isSet(commandLine.json)) {
        throw CommandExit{kUsage, messages::csvOrJson()};
    }
    const auto record = commandLine.requiredRecord();

    const bool csv = parser.isSet(csvOption);
    const bool asJson = parser.isSet(commandLine.json);
    DataStream out;
    // The CSV's head goes out with the first row, or at the end: a record that cannot be read
    // prints nothing.
    bool headWritten = !csv;
    QByteArray csvLine;
    const auto writeHead = [&] {
        if (!headWritten) {
            out.write(csvHead());
            headWritten = true;
        }
    };
    try {
        tellConnection(*record);
        record->forEachEntry(filter, [&](const RecordEntry& entry) {
            if (csv) {
                writeHead();
                csvLine.resize(0);  // one line's memory for all of them
                appendCsvLine(csvLine, entry);
                out.write(csvLine);
            } else if (asJson) {
                out.writeJson(jsonOf(entry));
            } else {
                out.writeLine(lineOf(entry));
            }
        });
    } catch (const RecordError& error) {
        out.flush();
        throw CommandExit{kRecordFailed, messages::recordProblem(error)};
    }
    writeHead();
    return kDone;
}

}  // namespace pelora::cli
