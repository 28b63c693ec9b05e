#include "record/record.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "record/database.h"
#include "record/entry_columns.h"
#include "record/history_query.h"
#include "record/record_p.h"
#include "record/schema.h"
#include "record/this_machine.h"

namespace pelora {

namespace {

// A Set completes its row seconds after committing it; an open row this old never will.
constexpr qint64 kLongestSetMs = 10 * 60 * 1000;

// The completed Sets that may have put their MMSI into a radio; an open one may have too.
constexpr RecordEntry::Status kMayHaveWritten[] = {
    RecordEntry::Status::Confirmed, RecordEntry::Status::NotConfirmed, RecordEntry::Status::Failed};

// "?, ?, ?" for @p count values.
QString placeholders(int count) {
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QLatin1String(", "));
}

// A server ends a statement that runs longer than its time limit, however long the reader
// takes over the rows: a history of any length is read from it in pages of this many rows.
constexpr int kServerPageRows = 20000;

}  // namespace

std::unique_ptr<Record> Record::open(const RecordLocation& location, Workstation workstation) {
    if (location.isOff()) {
        return nullptr;
    }
    return std::unique_ptr<Record>(new Record(location, std::move(workstation)));
}

Record::Record(const RecordLocation& location, Workstation workstation)
    : d(std::make_unique<RecordPrivate>(location, std::move(workstation))) {}

RecordPrivate::RecordPrivate(const RecordLocation& location, Workstation workstation)
    : m_database(std::make_unique<Database>(location)), m_workstation(std::move(workstation)) {}

Record::~Record() {
    // The last chance for what the record did not take; a failure now has no one to tell.
    (void)retryUnrecorded();
}

const RecordLocation& Record::location() const {
    return d->m_database->location();
}

void Record::loadDriver(const RecordLocation& location) {
    if (!location.isOff()) {
        Database::loadDriver(location);
    }
}

std::optional<ConnectionSecurity> Record::connectionSecurity() {
    if (location().kind() != RecordLocation::Kind::Server) {
        return std::nullopt;
    }
    // Only the connection counts: the check-up asks before the tables are brought up to date.
    d->ensureConnected();
    return d->m_database->security();
}

std::optional<QDateTime> Record::serverTime() {
    if (location().kind() != RecordLocation::Kind::Server) {
        return std::nullopt;
    }
    d->ensureConnected();
    Statement query =
        d->m_database->run(QStringLiteral("SELECT now()"), {}, Database::Rows::AllAtOnce);
    if (!query.next()) {
        return std::nullopt;
    }
    return query.value(0).toDateTime();
}

RecordStanding Record::standing() {
    RecordStanding standing;
    if (location().kind() == RecordLocation::Kind::File) {
        const QFileInfo file(location().filePath());
        if (!file.exists()) {
            standing.exists = false;
            return standing;
        }
        d->ensureConnected(RecordOpening::ExistingOnly);
        standing.schemaVersion = storedSchemaVersion(*d->m_database);
        // A file's owner is whoever may write it: each program brings it up to date itself.
        standing.mayAddRows = standing.mayMigrate = file.isWritable();
        return standing;
    }
    d->ensureConnected();
    standing.schemaVersion = storedSchemaVersion(*d->m_database);
    // Making and migrating the tables takes creating in their schema and owning them; adding
    // rows, the right to insert a row's own columns, as the benches are granted it.
    Statement query = d->m_database->run(
        QStringLiteral(
            "SELECT pg_catalog.has_schema_privilege(pg_catalog.current_schema(), 'CREATE') "
            "AND COALESCE(pg_catalog.pg_has_role(t.relowner, 'USAGE'), true), "
            "COALESCE(pg_catalog.has_column_privilege(t.oid, 'event', 'INSERT'), false), "
            "session_user "
            "FROM (SELECT 1) AS one LEFT JOIN pg_catalog.pg_class t "
            "ON t.relname OPERATOR(pg_catalog.=) 'events' AND t.relnamespace "
            "OPERATOR(pg_catalog.=) pg_catalog.to_regnamespace(pg_catalog.current_schema())"),
        {}, Database::Rows::AllAtOnce);
    if (query.next()) {
        standing.mayMigrate = query.value(0).toBool();
        standing.mayAddRows = query.value(1).toBool();
        standing.login = query.value(2).toString();
    }
    return standing;
}

void RecordPrivate::ensureConnected(RecordOpening opening) {
    if (m_database->ensureOpen(opening) == Database::Connection::New) {
        m_schemaChecked = false;
    }
}

void RecordPrivate::ensureOpen(RecordOpening opening) {
    ensureConnected(opening);
    if (!m_schemaChecked) {
        ensureSchema(*m_database);
        // A server's planner finds its indexes itself; a file's search is written for its own.
        m_textIndexed = !m_database->isServer() && hasTextIndex(*m_database);
        m_indexServes.clear();
        m_schemaChecked = true;
    }
    writeUnrecorded();
}

void RecordPrivate::writeUnrecorded() {
    while (!m_unrecorded.isEmpty()) {
        try {
            // None written: the row was completed before, with only the answer lost, or it
            // was never committed.
            (void)write(m_unrecorded.first(), m_unrecorded.first().sinceEnd.elapsed());
        } catch (const RecordError&) {
            return;  // still not taken; whatever the caller does next fails or works alone
        }
        m_unrecorded.removeFirst();
    }
}

bool Record::retryUnrecorded() {
    if (d->m_unrecorded.isEmpty()) {
        return true;  // nothing to reach the record for
    }
    try {
        d->ensureOpen();
    } catch (const RecordError&) {
        return false;
    }
    return d->m_unrecorded.isEmpty();
}

QList<qint64> Record::unrecordedRows() const {
    QList<qint64> rows;
    for (const RecordPrivate::Completion& completion : d->m_unrecorded) {
        rows.append(completion.row);
    }
    return rows;
}

QList<UnrecordedOutcome> Record::takeUnrecorded() {
    QList<UnrecordedOutcome> outcomes;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const RecordPrivate::Completion& completion : std::exchange(d->m_unrecorded, {})) {
        outcomes.append({location().description(), completion.row, completion.outcome,
                         completion.error, now.addMSecs(-completion.sinceEnd.elapsed()),
                         completion.runKey});
    }
    return outcomes;
}

bool Record::enterEarlierOutcome(const UnrecordedOutcome& outcome) {
    d->ensureOpen();
    const RecordPrivate::Completion completion{
        outcome.row, outcome.outcome, outcome.error, {}, outcome.runKey};
    // A clock set back since then ends the Set now rather than in the future.
    const qint64 sinceEnd =
        std::max<qint64>(0, outcome.endedAt.msecsTo(QDateTime::currentDateTimeUtc()));
    if (d->write(completion, sinceEnd) == 1) {
        return true;
    }
    // None written: entered before, with only the answer lost, or never a row of that run.
    const std::optional<RecordEntry> row = entry(outcome.row);
    return !row || row->completedAt.isValid();
}

RecordPrivate::Completion RecordPrivate::completionOf(qint64 row, SetOutcome outcome,
                                                      const QString& error) const {
    Completion completion{row, outcome, error, {}, m_workstation.runKey};
    completion.sinceEnd.start();
    return completion;
}

void Record::prepare() {
    // A record that is not there yet is made by its first row, not by getting ready for one.
    if (location().kind() == RecordLocation::Kind::File &&
        !QFileInfo::exists(location().filePath())) {
        return;
    }
    d->ensureOpen();
}

void Record::addConnect(const ConnectEvent& event) {
    d->ensureOpen();
    d->insert(RecordEntry::Event::Connect, event.port, event.mmsiFound, {}, event.wc, event.ec, {});
}

qint64 RecordPrivate::beginSet(const SetIntent& intent) {
    ensureOpen();
    refuseUnverifiedServer();
    return insert(RecordEntry::Event::Set, intent.port, intent.mmsiBefore, intent.mmsiRequested,
                  intent.wcToWrite, intent.ecToWrite, intent.job);
}

Record::SetBegun Record::beginSetUnlessWritten(const SetIntent& intent, qint64 seenRow,
                                               std::optional<qint64> order) {
    d->ensureOpen();
    SetBegun begun;
    std::optional<qint64> inserted;
    try {
        d->m_database->inWriteLock([&] {
            d->refuseUnverifiedServer();
            // A claim lost is a Set refused before any byte: another bench may hold the order.
            if (order && !d->renewClaim(*order)) {
                begun.claimLost = true;
                return;
            }
            begun.unseenWrite = d->findEarlierWrite(intent.mmsiRequested, seenRow);
            if (!begun.unseenWrite) {
                inserted =
                    d->insert(RecordEntry::Event::Set, intent.port, intent.mmsiBefore,
                              intent.mmsiRequested, intent.wcToWrite, intent.ecToWrite, intent.job);
            }
        });
    } catch (const RecordError&) {
        // The commit may have gone through with only its answer lost: the row must not read
        // as interrupted later, as if its Set had written.
        if (inserted) {
            d->m_unrecorded.append(d->completionOf(*inserted, SetOutcome::NotStarted, {}));
        }
        throw;
    }
    begun.row = inserted.value_or(0);
    begun.inPlainText = d->m_database->security() == ConnectionSecurity::NotEncrypted;
    return begun;
}

void RecordPrivate::refuseUnverifiedServer() {
    if (!m_database->isServer() ||
        m_database->security() == ConnectionSecurity::EncryptedVerified) {
        return;
    }
    const bool required =
        m_database
            ->runForValue(QStringLiteral("SELECT EXISTS (SELECT 1 FROM required_details "
                                         "WHERE requirement = ?)"),
                          {requirementCode(JobRequirement::VerifiedServer)})
            .toBool();
    if (required) {
        throw RecordError(RecordError::Kind::ServerNotVerified, location().description(), {});
    }
}

qint64 RecordPrivate::insert(RecordEntry::Event event, const PortIdentity& port,
                             const QString& mmsiBefore, const QString& mmsiRequested,
                             const QString& wc, const QString& ec, const JobDetails& job) {
    // The columns a bench writes into a new row, with their values.
    QList<std::pair<QLatin1String, QVariant>> columns{
        {QLatin1String("event"), eventCode(event)},
        {QLatin1String("host"), storedText(m_workstation.host)},
        {QLatin1String("os_user"), storedText(m_workstation.osUser)},
        {QLatin1String("program_version"), storedText(m_workstation.programVersion)},
        {QLatin1String("process_id"), m_workstation.processId},
        {QLatin1String("port_name"), storedText(port.portName)},
        {QLatin1String("usb_vendor_id"), storedText(port.usbVendorId)},
        {QLatin1String("usb_product_id"), storedText(port.usbProductId)},
        {QLatin1String("usb_serial_number"), storedText(port.usbSerialNumber)},
        {QLatin1String("usb_chip"), storedText(port.usbChip)},
        {QLatin1String("usb_location"), storedText(port.usbLocation)},
        {QLatin1String("mmsi_before"), storedText(mmsiBefore)},
        {QLatin1String("mmsi_requested"), storedText(mmsiRequested)},
        {QLatin1String("wc"), storedText(wc)},
        {QLatin1String("ec"), storedText(ec)},
        {QLatin1String("error"), storedText({})},
        {QLatin1String("vessel"), storedText(job.vessel)},
        {QLatin1String("call_sign"), storedText(job.callSign)},
        {QLatin1String("licence"), storedText(job.licence)},
        {QLatin1String("radio_model"), storedText(job.radioModel)},
        {QLatin1String("radio_serial"), storedText(job.radioSerial)},
        {QLatin1String("technician"), storedText(job.technician)},
        {QLatin1String("note"), storedText(job.note)},
        {QLatin1String("run_id"), m_workstation.runId()}};
    // On a server the row's time is the server's.
    if (!m_database->isServer()) {
        columns.append({QLatin1String("recorded_at"), utcText(QDateTime::currentDateTimeUtc())});
    }
    QStringList names;
    QVariantList values;
    for (const auto& [name, value] : columns) {
        names.append(name);
        values.append(value);
    }
    return m_database
        ->runForValue(QStringLiteral("INSERT INTO events (%1) VALUES (%2) RETURNING id")
                          .arg(columnList(names), placeholders(int(names.size()))),
                      values)
        .toLongLong();
}

void Record::completeSet(qint64 setId, SetOutcome outcome, const QString& error) {
    const RecordPrivate::Completion completion = d->completionOf(setId, outcome, error);
    int written = 0;
    try {
        d->ensureOpen();
        written = d->write(completion, completion.sinceEnd.elapsed());
    } catch (const RecordError&) {
        d->m_unrecorded.append(completion);
        throw;
    }
    if (written != 1) {
        throw RecordError(
            RecordError::Kind::Other, location().description(),
            QStringLiteral("no open Set row %1 of this program to complete").arg(setId));
    }
}

int RecordPrivate::write(const Completion& completion, qint64 sinceEndMs) {
    const QString outcome = statusCode(completedStatus(completion.outcome));
    if (m_database->isServer()) {
        // A bench may not change rows itself: the owner's function does it for the run that
        // holds the key, which no other login may see.
        return m_database
            ->runForValueUnseen(
                "SELECT complete_set($1::BIGINT, $2::TEXT, $3::TEXT, $4::TEXT, $5::BIGINT)",
                {QByteArray::number(completion.row), completion.runKey, outcome.toUtf8(),
                 completion.error.toUtf8(), QByteArray::number(sinceEndMs)})
            .toInt();
    }
    const QDateTime ended = QDateTime::currentDateTimeUtc().addMSecs(-sinceEndMs);
    const Workstation run{{}, {}, {}, 0, completion.runKey};
    return m_database
        ->run(QStringLiteral("UPDATE events SET outcome = ?, error = ?, completed_at = ? "
                             "WHERE id = ? AND event = ? AND outcome IS NULL AND run_id = ?"),
              {outcome, storedText(completion.error), utcText(ended), completion.row,
               eventCode(RecordEntry::Event::Set), run.runId()})
        .numRowsAffected();
}

std::optional<PriorWrite> Record::earlierWriteOf(const QString& mmsi, qint64 newerThan) {
    d->ensureOpen();
    return d->findEarlierWrite(mmsi, newerThan);
}

std::optional<PriorWrite> RecordPrivate::findEarlierWrite(const QString& mmsi, qint64 newerThan) {
    const QDateTime recordNow = now();
    QVariantList values{eventCode(RecordEntry::Event::Set), storedText(mmsi), newerThan};
    for (const RecordEntry::Status status : kMayHaveWritten) {
        values.append(statusCode(status));
    }
    const QStringList columns{QStringLiteral("id"),           QStringLiteral("event"),
                              QStringLiteral("recorded_at"),  QStringLiteral("completed_at"),
                              QStringLiteral("host"),         QStringLiteral("os_user"),
                              QStringLiteral("port_name"),    QStringLiteral("vessel"),
                              QStringLiteral("radio_serial"), QStringLiteral("outcome"),
                              QStringLiteral("process_id"),   QStringLiteral("run_id")};
    Statement query = m_database->run(
        QStringLiteral("SELECT %1 FROM events WHERE event = ? AND mmsi_requested = ? AND id > ? "
                       "AND (outcome IS NULL OR outcome IN (?, ?, ?)) ORDER BY id DESC")
            .arg(columnList(columns)),
        values);
    const EntryReader reader(query.query().record());
    std::optional<PriorWrite> shown;
    qint64 newest = 0;
    while (query.next()) {
        RecordEntry row = reader.entryFrom(query.query());
        if (row.status == RecordEntry::Status::InProgress) {
            row.status = openSetStatus(row, recordNow);
        }
        newest = std::max(newest, row.id);
        // The newest confirmed write says most; without one, the newest of the others.
        const bool confirmed = row.status == RecordEntry::Status::Confirmed;
        if (shown && (!confirmed || shown->status == RecordEntry::Status::Confirmed)) {
            continue;
        }
        shown = PriorWrite{row.id,
                           0,
                           row.completedAt.isValid() ? row.completedAt : row.time,
                           row.host,
                           row.osUser,
                           row.port.portName,
                           row.job.vessel,
                           row.job.radioSerial,
                           row.status};
    }
    if (shown) {
        shown->newestId = newest;
    }
    return shown;
}

QList<RecordEntry> Record::history(const RecordFilter& filter) {
    QList<RecordEntry> entries;
    forEachEntry(filter, [&entries](const RecordEntry& entry) { entries.append(entry); });
    return entries;
}

void Record::forEachEntry(const RecordFilter& filter,
                          const std::function<void(const RecordEntry&)>& each) {
    d->ensureOpen(RecordOpening::ExistingOnly);
    if (d->m_database->isServer()) {
        d->forEachPage(filter, each);
        return;
    }
    d->forEachRow(historySelect(filter, d->searchPlace()), Database::Rows::OneAtATime, each);
}

void RecordPrivate::forEachPage(const RecordFilter& filter,
                                const std::function<void(const RecordEntry&)>& each) {
    std::optional<qint64> after;
    int rowsOfPage = 0;
    do {
        rowsOfPage = 0;
        forEachRowOfPage(filter, after, kServerPageRows, [&](const RecordEntry& entry) {
            each(entry);
            after = entry.id;
            ++rowsOfPage;
        });
    } while (rowsOfPage == kServerPageRows);
}

QList<RecordEntry> Record::historyPage(const RecordFilter& filter, std::optional<qint64> after,
                                       int count) {
    d->ensureOpen(RecordOpening::ExistingOnly);
    QList<RecordEntry> page;
    d->forEachRowOfPage(filter, after, count,
                        [&page](const RecordEntry& entry) { page.append(entry); });
    return page;
}

void RecordPrivate::forEachRowOfPage(const RecordFilter& filter, std::optional<qint64> after,
                                     int count,
                                     const std::function<void(const RecordEntry&)>& each) {
    // A page is a few rows: a server sends them at once, rather than a message a row.
    forEachRow(historySelect(filter, searchPlace(), after, count), Database::Rows::AllAtOnce, each);
}

SearchPlace RecordPrivate::searchPlace() {
    return {m_database->isServer(), [this](const QString& text) { return indexServes(text); }};
}

bool RecordPrivate::indexServes(const QString& text) {
    // A text of fewer than three letters has no piece; many rows hold one.
    if (!m_textIndexed || text.toUcs4().size() < 3) {
        return false;
    }
    // Decided once for each text: the view asks again for every page it fetches.
    const auto decided = m_indexServes.constFind(text);
    if (decided != m_indexServes.constEnd()) {
        return *decided;
    }
    const BoundSql count = textIndexCount(text);
    const bool serves = m_database->runForValue(count.sql, count.values).toInt() < kManyRows;
    // An operator types a new text at each key: the decisions of the texts typed before go.
    if (m_indexServes.size() >= kDecidedTexts) {
        m_indexServes.clear();
    }
    m_indexServes.insert(text, serves);
    return serves;
}

std::optional<RecordEntry> Record::entry(qint64 id) {
    d->ensureOpen(RecordOpening::ExistingOnly);
    std::optional<RecordEntry> found;
    d->forEachRow(entrySelect(id), Database::Rows::AllAtOnce,
                  [&found](const RecordEntry& entry) { found = entry; });
    return found;
}

QDateTime RecordPrivate::now() {
    if (!m_database->isServer()) {
        return QDateTime::currentDateTimeUtc();
    }
    return fromUtcText(
        m_database
            ->runForValue(QStringLiteral("SELECT to_char(clock_timestamp() AT TIME ZONE 'UTC', "
                                         "'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"')"),
                          {})
            .toString());
}

void RecordPrivate::forEachRow(const BoundSql& select, Database::Rows rows,
                               const std::function<void(const RecordEntry&)>& each) {
    // Asked before the rows are read: a server answers one statement at a time.
    const QDateTime recordNow = now();
    Statement query = m_database->run(select.sql, select.values, rows);
    const EntryReader reader(query.query().record());
    while (query.next()) {
        RecordEntry entry = reader.entryFrom(query.query());
        if (entry.status == RecordEntry::Status::InProgress) {
            entry.status = openSetStatus(entry, recordNow);
        }
        each(entry);
    }
    // A read that breaks off (a server gone) ends the rows early: said, not taken for the end.
    if (query.lastError().isValid()) {
        throw m_database->failure(query.lastError());
    }
}

QList<JobRequirement> Record::requiredDetails() {
    d->ensureOpen();
    Statement query =
        d->m_database->run(QStringLiteral("SELECT requirement FROM required_details"));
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
    d->ensureOpen();
    d->m_database->inWriteLock([&] {
        d->m_database->run(QStringLiteral("DELETE FROM required_details"));
        for (const JobRequirement requirement : required) {
            d->m_database->run(
                QStringLiteral("INSERT INTO required_details (requirement) VALUES (?)"),
                {requirementCode(requirement)});
        }
    });
}

std::optional<QString> Record::benchRole() {
    d->ensureOpen();
    return d->m_database->isServer() ? pelora::benchRole(*d->m_database) : std::nullopt;
}

void Record::setBenchRole(const QString& role) {
    if (!d->m_database->isServer()) {
        throw RecordError(RecordError::Kind::Other, location().description(),
                          QStringLiteral("a record file has no benches' role: it is this "
                                         "user's alone"));
    }
    d->ensureOpen();
    grantBenchesTo(*d->m_database, role);
}

RecordEntry::Status RecordPrivate::openSetStatus(const RecordEntry& entry,
                                                 const QDateTime& now) const {
    const bool young = entry.time.msecsTo(now) < kLongestSetMs;
    // This run's own rows are in progress while it runs; another run's on this host while a
    // process of its id runs, which is as much as this host can tell.
    const bool ownRun = !entry.runId.isEmpty() && entry.runId == m_workstation.runId();
    const bool writerMayRun =
        ownRun || entry.host != m_workstation.host || isProcessRunning(entry.processId);
    return young && writerMayRun ? RecordEntry::Status::InProgress
                                 : RecordEntry::Status::Interrupted;
}

}  // namespace pelora
