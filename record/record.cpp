#include "record.h"

#include <QSqlQuery>
#include <QStringList>

#include <algorithm>

#include "database.h"
#include "schema.h"
#include "this_machine.h"

namespace pelora {

namespace {

// A Set completes its row seconds after committing it; an open row this old never will.
constexpr qint64 kLongestSetMs = 10 * 60 * 1000;

const QString kColumns = QStringLiteral(
    "id, event, recorded_at, host, os_user, program_version, process_id, port_name, "
    "usb_vendor_id, usb_product_id, usb_serial_number, mmsi_before, mmsi_requested, wc, ec, "
    "outcome, error, completed_at, usb_chip, usb_location, vessel, call_sign, licence, "
    "radio_model, radio_serial, technician, note");

constexpr RecordEntry::Status kCompletedStatuses[] = {
    RecordEntry::Status::Confirmed, RecordEntry::Status::NotConfirmed, RecordEntry::Status::Failed};

QDateTime fromUtcText(const QString& text) {
    return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
}

// Unknown values are stored as empty text, not as NULL.
QVariant text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

RecordEntry::Status completedStatus(SetOutcome outcome) {
    switch (outcome) {
        case SetOutcome::Confirmed:
            return RecordEntry::Status::Confirmed;
        case SetOutcome::NotConfirmed:
            return RecordEntry::Status::NotConfirmed;
        case SetOutcome::Failed:
            break;
    }
    return RecordEntry::Status::Failed;
}

// A LIKE pattern for the rows whose text begins with @p prefix, taken as plain text.
QString startsWithPattern(QString prefix) {
    prefix.replace(u'\\', QLatin1String("\\\\"));
    prefix.replace(u'%', QLatin1String("\\%"));
    prefix.replace(u'_', QLatin1String("\\_"));
    return prefix + u'%';
}

QString containsPattern(const QString& text) {
    return u'%' + startsWithPattern(text);
}

// The rows whose MMSI before or asked for is like the first two values bound.
const QString kMmsiCondition = QStringLiteral(
    "(mmsi_before LIKE ? ESCAPE '\\' OR mmsi_requested LIKE ? ESCAPE '\\')");
// The rows whose vessel or call sign is like the two values bound, in any case: lower() on
// both sides, as PostgreSQL's LIKE heeds case and SQLite's does not.
const QString kVesselCondition =
    QStringLiteral("(lower(vessel) LIKE lower(?) ESCAPE '\\' OR "
                   "lower(call_sign) LIKE lower(?) ESCAPE '\\')");

RecordEntry entryFrom(const QSqlQuery& row) {
    RecordEntry entry;
    entry.id = row.value(0).toLongLong();
    entry.event = row.value(1).toString() == eventCode(RecordEntry::Event::Set)
                      ? RecordEntry::Event::Set
                      : RecordEntry::Event::Connect;
    entry.time = fromUtcText(row.value(2).toString());
    entry.host = row.value(3).toString();
    entry.osUser = row.value(4).toString();
    entry.programVersion = row.value(5).toString();
    entry.processId = row.value(6).toLongLong();
    entry.port = {row.value(7).toString(),  row.value(8).toString(),  row.value(9).toString(),
                  row.value(10).toString(), row.value(18).toString(), row.value(19).toString()};
    entry.mmsiBefore = row.value(11).toString();
    entry.mmsiRequested = row.value(12).toString();
    entry.wc = row.value(13).toString();
    entry.ec = row.value(14).toString();
    // A Set's row without an outcome is open: in progress as far as the row can tell.
    const QString outcome = row.value(15).toString();
    if (entry.event == RecordEntry::Event::Set) {
        entry.status = RecordEntry::Status::InProgress;
        for (const RecordEntry::Status status : kCompletedStatuses) {
            if (outcome == statusCode(status)) {
                entry.status = status;
            }
        }
    }
    entry.error = row.value(16).toString();
    entry.completedAt = fromUtcText(row.value(17).toString());
    entry.job = {row.value(20).toString(), row.value(21).toString(), row.value(22).toString(),
                 row.value(23).toString(), row.value(24).toString(), row.value(25).toString(),
                 row.value(26).toString()};
    return entry;
}

}  // namespace

std::unique_ptr<Record> Record::open(const RecordLocation& location, Workstation bench) {
    if (location.isOff()) {
        return nullptr;
    }
    return std::unique_ptr<Record>(new Record(location, std::move(bench)));
}

Record::Record(const RecordLocation& location, Workstation bench)
    : m_database(std::make_unique<Database>(location)), m_bench(std::move(bench)) {}

Record::~Record() = default;

const RecordLocation& Record::location() const {
    return m_database->location();
}

std::optional<ConnectionSecurity> Record::connectionSecurity() {
    if (location().kind() != RecordLocation::Kind::Server) {
        return std::nullopt;
    }
    connect();
    return m_database->security();
}

void Record::connect() {
    connect(RecordOpening::MayCreate);
}

void Record::connect(RecordOpening opening) {
    if (m_database->connect(opening) == Database::Connection::New) {
        m_schemaChecked = false;
    }
    if (!m_schemaChecked) {
        ensureSchema(*m_database);
        m_schemaChecked = true;
    }
}

void Record::addConnect(const ConnectEvent& event) {
    insert(RecordEntry::Event::Connect, event.port, event.mmsiFound, {}, event.wc, event.ec, {});
}

qint64 Record::beginSet(const SetIntent& intent) {
    return insert(RecordEntry::Event::Set, intent.port, intent.mmsiBefore, intent.mmsiRequested,
                  intent.wcToWrite, intent.ecToWrite, intent.job);
}

qint64 Record::insert(RecordEntry::Event event, const PortIdentity& port, const QString& mmsiBefore,
                      const QString& mmsiRequested, const QString& wc, const QString& ec,
                      const JobDetails& job) {
    connect();
    return m_database
        ->runForValue(
            QStringLiteral("INSERT INTO events (event, recorded_at, host, os_user, "
                           "program_version, process_id, port_name, usb_vendor_id, "
                           "usb_product_id, usb_serial_number, usb_chip, usb_location, "
                           "mmsi_before, mmsi_requested, wc, ec, error, vessel, call_sign, licence, "
                           "radio_model, radio_serial, technician, note) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?) RETURNING id"),
            {eventCode(event), utcText(QDateTime::currentDateTimeUtc()), text(m_bench.host),
             text(m_bench.osUser), text(m_bench.programVersion), m_bench.processId,
             text(port.portName), text(port.usbVendorId), text(port.usbProductId),
             text(port.usbSerialNumber), text(port.usbChip), text(port.usbLocation),
             text(mmsiBefore), text(mmsiRequested), text(wc), text(ec), text({}),
             text(job.vessel), text(job.callSign), text(job.licence), text(job.radioModel),
             text(job.radioSerial), text(job.technician), text(job.note)})
        .toLongLong();
}

void Record::completeSet(qint64 setId, SetOutcome outcome, const QString& error) {
    connect();
    const QSqlQuery query = m_database->run(
        QStringLiteral("UPDATE events SET outcome = ?, error = ?, completed_at = ? "
                       "WHERE id = ? AND event = ? AND outcome IS NULL"),
        {statusCode(completedStatus(outcome)), text(error),
         utcText(QDateTime::currentDateTimeUtc()), setId, eventCode(RecordEntry::Event::Set)});
    if (query.numRowsAffected() != 1) {
        throw RecordError(RecordError::Kind::Other, location().description(),
                          QStringLiteral("no open Set row %1 to complete").arg(setId));
    }
}

std::optional<PriorWrite> Record::lastConfirmedWrite(const QString& mmsi) {
    connect();
    QSqlQuery query =
        m_database->run(QStringLiteral("SELECT completed_at, host, os_user, port_name, vessel, "
                                       "radio_serial FROM events "
                                       "WHERE event = ? AND mmsi_requested = ? AND outcome = ? "
                                       "ORDER BY completed_at DESC, id DESC LIMIT 1"),
                        {eventCode(RecordEntry::Event::Set), text(mmsi),
                         statusCode(RecordEntry::Status::Confirmed)});
    if (!query.next()) {
        return std::nullopt;
    }
    return PriorWrite{fromUtcText(query.value(0).toString()), query.value(1).toString(),
                      query.value(2).toString(), query.value(3).toString(),
                      query.value(4).toString(), query.value(5).toString()};
}

QList<RecordEntry> Record::history(const RecordFilter& filter) {
    connect(RecordOpening::ExistingOnly);
    QStringList conditions;
    QVariantList values;
    if (filter.since.isValid()) {
        conditions.append(QStringLiteral("recorded_at >= ?"));
        values.append(utcText(filter.since));
    }
    if (!filter.mmsi.isEmpty()) {
        conditions.append(kMmsiCondition);
        values.append(startsWithPattern(filter.mmsi));
        values.append(startsWithPattern(filter.mmsi));
    }
    if (!filter.vessel.isEmpty()) {
        conditions.append(kVesselCondition);
        values.append(containsPattern(filter.vessel));
        values.append(containsPattern(filter.vessel));
    }
    if (!filter.text.isEmpty()) {
        conditions.append(QStringLiteral("(%1 OR %2)").arg(kMmsiCondition, kVesselCondition));
        values.append(startsWithPattern(filter.text));
        values.append(startsWithPattern(filter.text));
        values.append(containsPattern(filter.text));
        values.append(containsPattern(filter.text));
    }
    const QString where = conditions.isEmpty()
                              ? QString()
                              : QLatin1String(" WHERE ") + conditions.join(QLatin1String(" AND "));
    return entries(QStringLiteral("SELECT %1 FROM events%2 ORDER BY recorded_at DESC, id DESC")
                       .arg(kColumns, where),
                   values);
}

std::optional<RecordEntry> Record::entry(qint64 id) {
    connect(RecordOpening::ExistingOnly);
    const QList<RecordEntry> found =
        entries(QStringLiteral("SELECT %1 FROM events WHERE id = ?").arg(kColumns), {id});
    return found.isEmpty() ? std::nullopt : std::optional(found.first());
}

QList<RecordEntry> Record::entries(const QString& select, const QVariantList& values) {
    QSqlQuery query = m_database->run(select, values);
    QList<RecordEntry> entries;
    while (query.next()) {
        RecordEntry entry = entryFrom(query);
        if (entry.status == RecordEntry::Status::InProgress) {
            entry.status = openSetStatus(entry);
        }
        entries.append(std::move(entry));
    }
    return entries;
}

QList<JobRequirement> Record::requiredDetails() {
    connect();
    QSqlQuery query = m_database->run(QStringLiteral("SELECT requirement FROM required_details"));
    QList<JobRequirement> required;
    while (query.next()) {
        // A requirement of a newer program is not this one's to enforce.
        if (const auto requirement = requirementFromCode(query.value(0).toString())) {
            required.append(*requirement);
        }
    }
    std::sort(required.begin(), required.end());
    return required;
}

void Record::requireDetails(const QList<JobRequirement>& required) {
    connect();
    m_database->inWriteLock([&] {
        m_database->run(QStringLiteral("DELETE FROM required_details"));
        for (const JobRequirement requirement : required) {
            m_database->run(QStringLiteral("INSERT INTO required_details (requirement) VALUES (?)"),
                            {requirementCode(requirement)});
        }
    });
}

RecordEntry::Status Record::openSetStatus(const RecordEntry& entry) const {
    const bool young = entry.time.msecsTo(QDateTime::currentDateTimeUtc()) < kLongestSetMs;
    const bool writerMayRun = entry.host != m_bench.host || isProcessRunning(entry.processId);
    return young && writerMayRun ? RecordEntry::Status::InProgress
                                 : RecordEntry::Status::Interrupted;
}

}  // namespace pelora
