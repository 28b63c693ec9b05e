/*
 * Turns rows of the events table into RecordEntries through one table that pairs each column name
 * with the function that stores its value. entryColumns() and columnList() give the names for a
 * SELECT. An EntryReader then looks up each name once in the statement's columns, and entryFrom()
 * runs the matching functions on every row without searching by name again. Times go through
 * fromUtcText(), which parses the usual form itself and leaves other forms to Qt.
 */
#include "record/entry_columns.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace pelora {

namespace {

// The statuses that an outcome can name. One left out here would make its finished rows read as
// InProgress.
constexpr RecordEntry::Status kCompletedStatuses[] = {
    RecordEntry::Status::Confirmed,  RecordEntry::Status::NotConfirmed,
    RecordEntry::Status::NotWritten, RecordEntry::Status::Failed,
    RecordEntry::Status::NotStarted};

// A Set's status as its outcome column gives it: none is an open row.
RecordEntry::Status statusOfOutcome(const QString& outcome) {
    // Compares with statusCode(), so that the codes are spelled in one place.
    for (const RecordEntry::Status status : kCompletedStatuses) {
        if (outcome == statusCode(status)) {
            return status;
        }
    }
    // Null or empty text ends up here, and so does a code that matches none of the statuses above.
    return RecordEntry::Status::InProgress;
}

// A column's name and the function that puts its value into an entry. The functions capture
// nothing, so they are plain pointers that an EntryReader can copy and keep.
struct EntryColumn {
    const char* name;
    void (*read)(RecordEntry& entry, const QVariant& value);
};

// The columns in the order a SELECT names them. The outcome gives a status to every row; a
// connect's is Connected again once the whole row is read.
constexpr EntryColumn kEntryColumns[] = {
    {"id", [](RecordEntry& e, const QVariant& v) { e.id = v.toLongLong(); }},
    {"event",
     [](RecordEntry& e, const QVariant& v) {
         // Any text other than the code of Set reads as a Connect, whose status entryFrom() then
         // replaces.
         e.event = v.toString() == eventCode(RecordEntry::Event::Set) ? RecordEntry::Event::Set
                                                                      : RecordEntry::Event::Connect;
     }},
    {"recorded_at", [](RecordEntry& e, const QVariant& v) { e.time = fromUtcText(v.toString()); }},
    {"host", [](RecordEntry& e, const QVariant& v) { e.host = v.toString(); }},
    {"os_user", [](RecordEntry& e, const QVariant& v) { e.osUser = v.toString(); }},
    {"program_version", [](RecordEntry& e, const QVariant& v) { e.programVersion = v.toString(); }},
    {"process_id", [](RecordEntry& e, const QVariant& v) { e.processId = v.toLongLong(); }},
    {"port_name", [](RecordEntry& e, const QVariant& v) { e.port.portName = v.toString(); }},
    {"usb_vendor_id", [](RecordEntry& e, const QVariant& v) { e.port.usbVendorId = v.toString(); }},
    {"usb_product_id",
     [](RecordEntry& e, const QVariant& v) { e.port.usbProductId = v.toString(); }},
    {"usb_serial_number",
     [](RecordEntry& e, const QVariant& v) { e.port.usbSerialNumber = v.toString(); }},
    {"mmsi_before", [](RecordEntry& e, const QVariant& v) { e.mmsiBefore = v.toString(); }},
    {"mmsi_requested", [](RecordEntry& e, const QVariant& v) { e.mmsiRequested = v.toString(); }},
    {"wc", [](RecordEntry& e, const QVariant& v) { e.wc = v.toString(); }},
    {"ec", [](RecordEntry& e, const QVariant& v) { e.ec = v.toString(); }},
    {"outcome",
     [](RecordEntry& e, const QVariant& v) { e.status = statusOfOutcome(v.toString()); }},
    {"error", [](RecordEntry& e, const QVariant& v) { e.error = v.toString(); }},
    {"completed_at",
     [](RecordEntry& e, const QVariant& v) { e.completedAt = fromUtcText(v.toString()); }},
    {"usb_chip", [](RecordEntry& e, const QVariant& v) { e.port.usbChip = v.toString(); }},
    {"usb_location", [](RecordEntry& e, const QVariant& v) { e.port.usbLocation = v.toString(); }},
    {"vessel", [](RecordEntry& e, const QVariant& v) { e.job.vessel = v.toString(); }},
    {"call_sign", [](RecordEntry& e, const QVariant& v) { e.job.callSign = v.toString(); }},
    {"licence", [](RecordEntry& e, const QVariant& v) { e.job.licence = v.toString(); }},
    {"radio_model", [](RecordEntry& e, const QVariant& v) { e.job.radioModel = v.toString(); }},
    {"radio_serial", [](RecordEntry& e, const QVariant& v) { e.job.radioSerial = v.toString(); }},
    {"technician", [](RecordEntry& e, const QVariant& v) { e.job.technician = v.toString(); }},
    {"note", [](RecordEntry& e, const QVariant& v) { e.job.note = v.toString(); }},
    {"run_id", [](RecordEntry& e, const QVariant& v) { e.runId = v.toString(); }},
    {"login", [](RecordEntry& e, const QVariant& v) { e.login = v.toString(); }},
    {"client_address", [](RecordEntry& e, const QVariant& v) { e.clientAddress = v.toString(); }},
};

}  // namespace

// Built from the table on the first call and kept, so the reference stays valid and the names
// cannot drift from what an EntryReader looks for.
const QStringList& entryColumns() {
    static const QStringList columns = [] {
        QStringList names;
        for (const EntryColumn& column : kEntryColumns) {
            names.append(QLatin1String(column.name));
        }
        return names;
    }();
    return columns;
}

QString columnList(const QStringList& columns) {
    return columns.join(QLatin1String(", "));
}

// A name that the statement does not select has position -1 and is skipped, so its field keeps the
// value a new RecordEntry has. The pairs follow the table's order, not the statement's: "host, id"
// gives position 1 for id, then 0 for host.
EntryReader::EntryReader(const QSqlRecord& columns) {
    for (const EntryColumn& column : kEntryColumns) {
        const int position = columns.indexOf(QLatin1String(column.name));
        if (position >= 0) {
            m_columns.append({position, column.read});
        }
    }
}

// The query must stand on a row, and its columns must be laid out as in the record given to the
// constructor, since values are taken by position alone.
RecordEntry EntryReader::entryFrom(const QSqlQuery& row) const {
    RecordEntry entry;
    for (const auto& [position, read] : m_columns) {
        read(entry, row.value(position));
    }
    // This has to follow the loop: the outcome is read after the event, and a connect's empty
    // outcome would set InProgress over a status given earlier.
    if (entry.event == RecordEntry::Event::Connect) {
        entry.status = RecordEntry::Status::Connected;
    }
    return entry;
}

// The usual form "2024-05-01T09:00:00.005Z" read digit by digit, as Qt's parser costs more
// than the rest of a row; any other form of ISO 8601 through Qt.
QDateTime fromUtcText(const QString& text) {
    // Each d stands for a digit and every other character for itself; sizeof also counts the
    // closing zero, hence 24 characters.
    static constexpr char kForm[] = "dddd-dd-ddTdd:dd:dd.dddZ";
    bool usual = text.size() == qsizetype(sizeof kForm - 1);
    for (qsizetype i = 0; usual && i < text.size(); ++i) {
        // isDigit() also accepts digits of other scripts, which number() would turn into wrong
        // values by subtracting '0'.
        usual = kForm[i] == 'd' ? text[i].isDigit() && text[i].unicode() < 128
                                : text[i] == QLatin1Char(kForm[i]);
    }
    if (!usual) {
        // An offset is converted, so "2024-05-01T11:00:00+02:00" becomes 09:00 UTC. Empty text
        // gives an invalid time.
        return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
    }
    // Reads a run of digits already checked above, without checking again: number(20, 3) takes
    // "005" from the example and gives 5. Four digits at most cannot overflow an int.
    const auto number = [&text](qsizetype from, qsizetype digits) {
        int value = 0;
        for (qsizetype i = from; i < from + digits; ++i) {
            value = value * 10 + (text[i].unicode() - '0');
        }
        return value;
    };
    // The form says nothing about ranges: a month of 13 gets this far, but makes an invalid date
    // and so an invalid result.
    return QDateTime(QDate(number(0, 4), number(5, 2), number(8, 2)),
                     QTime(number(11, 2), number(14, 2), number(17, 2), number(20, 3)), Qt::UTC);
}

}  // namespace pelora
