#include "record.h"

#include <QFileInfo>
#include <QRegularExpression>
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
    "radio_model, radio_serial, technician, note, run_id, login, client_address");

constexpr RecordEntry::Status kCompletedStatuses[] = {
    RecordEntry::Status::Confirmed, RecordEntry::Status::NotConfirmed, RecordEntry::Status::Failed,
    RecordEntry::Status::NotStarted};

// The completed Sets that may have put their MMSI into a radio; an open one may have too.
constexpr RecordEntry::Status kMayHaveWritten[] = {
    RecordEntry::Status::Confirmed, RecordEntry::Status::NotConfirmed, RecordEntry::Status::Failed};

// The columns a bench writes into a new row; on a server the row's time is the server's.
const QString kInsertedColumns = QStringLiteral(
    "event, host, os_user, program_version, process_id, port_name, usb_vendor_id, "
    "usb_product_id, usb_serial_number, usb_chip, usb_location, mmsi_before, mmsi_requested, wc, "
    "ec, error, vessel, call_sign, licence, radio_model, radio_serial, technician, note, run_id");
constexpr int kInsertedColumnCount = 24;

// The time of utcText(): the usual form "2024-05-01T09:00:00.005Z" read digit by digit, as
// Qt's parser costs more than the rest of a row; any other form of ISO 8601 through Qt.
QDateTime fromUtcText(const QString& text) {
    static constexpr char kForm[] = "dddd-dd-ddTdd:dd:dd.dddZ";
    bool usual = text.size() == qsizetype(sizeof kForm - 1);
    for (qsizetype i = 0; usual && i < text.size(); ++i) {
        usual = kForm[i] == 'd' ? text[i].isDigit() && text[i].unicode() < 128
                                : text[i] == QLatin1Char(kForm[i]);
    }
    if (!usual) {
        return QDateTime::fromString(text, Qt::ISODateWithMs).toUTC();
    }
    const auto number = [&text](qsizetype from, qsizetype digits) {
        int value = 0;
        for (qsizetype i = from; i < from + digits; ++i) {
            value = value * 10 + (text[i].unicode() - '0');
        }
        return value;
    };
    return QDateTime(QDate(number(0, 4), number(5, 2), number(8, 2)),
                     QTime(number(11, 2), number(14, 2), number(17, 2), number(20, 3)), Qt::UTC);
}

// Unknown values are stored as empty text, not as NULL.
QVariant text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// "?, ?, ?" for @p count values.
QString placeholders(int count) {
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QLatin1String(", "));
}

// A LIKE pattern for the rows whose text contains @p text, taken as plain text.
QString containsPattern(QString text) {
    text.replace(u'\\', QLatin1String("\\\\"));
    text.replace(u'%', QLatin1String("\\%"));
    text.replace(u'_', QLatin1String("\\_"));
    return u'%' + text + u'%';
}

// A part of a WHERE clause, with the values of its ? in order.
struct Condition {
    QString sql;
    QVariantList values;
};

// Whether @p text is digits alone, as an MMSI is.
bool isDigits(const QString& text) {
    static const QRegularExpression allDigits(QStringLiteral("^[0-9]+$"));
    return allDigits.match(text).hasMatch();
}

// The least text of digits that is greater than every text beginning with @p digits: "4319"
// gives "432". None for nines alone: every text of digits from "99" on begins with "99".
// Digits compare alike in every collation, which a character after '9' would not.
std::optional<QString> endOfPrefix(QString digits) {
    while (digits.endsWith(u'9')) {
        digits.chop(1);
    }
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    digits.back() = QChar(digits.back().unicode() + 1);
    return digits;
}

// The rows whose MMSI before or asked for begins with @p digits: a range of each column, so
// that their indexes find the rows without reading the others. An MMSI is digits alone, so
// other text matches no row.
Condition mmsiBeginsWith(const QString& digits) {
    if (!isDigits(digits)) {
        return {QStringLiteral("1 = 0"), {}};
    }
    const std::optional<QString> end = endOfPrefix(digits);
    Condition condition;
    QStringList ranges;
    for (const QLatin1String column :
         {QLatin1String("mmsi_before"), QLatin1String("mmsi_requested")}) {
        condition.values.append(digits);
        if (end) {
            ranges.append(QStringLiteral("(%1 >= ? AND %1 < ?)").arg(column));
            condition.values.append(*end);
        } else {
            ranges.append(QStringLiteral("%1 >= ?").arg(column));
        }
    }
    condition.sql = u'(' + ranges.join(QLatin1String(" OR ")) + u')';
    return condition;
}

// Where a search runs: on a server or a file, and for a file whether its index of the
// three-letter pieces of vessels and call signs is to find the rows that hold a text.
struct SearchPlace {
    bool server = false;
    std::function<bool(const QString& text)> indexServes;
};

// A full-text query for the rows holding @p text as it stands, spaces and all: one phrase,
// its quotes doubled.
QString phraseOf(QString text) {
    text.replace(u'"', QLatin1String("\"\""));
    return u'"' + text + u'"';
}

// A text that this many rows or more may hold is searched by reading the rows newest first,
// which soon fill a page; through the index, every row that holds it would be read.
constexpr int kManyRows = 10000;

// The rows whose vessel or call sign contains @p text in any case: SQLite's LIKE ignores the
// case of ASCII letters (as its lower() alone knows them), PostgreSQL's ILIKE that of all.
// A server's trigram indexes serve ILIKE as it stands. A file's full-text table finds the
// rows that hold each three-letter piece of the text, ignoring the case of every letter and
// taking no escapes, and LIKE keeps those that contain the text itself: the same rows as LIKE
// alone, without reading the others.
Condition vesselContains(const QString& text, const SearchPlace& place) {
    const QString like = place.server ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
    const Condition contains{
        QStringLiteral("(vessel %1 ? ESCAPE '\\' OR call_sign %1 ? ESCAPE '\\')").arg(like),
        {containsPattern(text), containsPattern(text)}};
    if (place.server || !place.indexServes(text)) {
        return contains;
    }
    return {QStringLiteral("(id IN (SELECT rowid FROM events_text WHERE events_text MATCH ?) "
                           "AND %1)")
                .arg(contains.sql),
            QVariantList{phraseOf(text)} + contains.values};
}

Condition either(const Condition& first, const Condition& second) {
    return {QStringLiteral("(%1 OR %2)").arg(first.sql, second.sql), first.values + second.values};
}

// The conditions of @p filter, joined by AND.
Condition conditionsOf(const RecordFilter& filter, const SearchPlace& place) {
    QList<Condition> conditions;
    if (filter.since.isValid()) {
        conditions.append({QStringLiteral("recorded_at >= ?"), {utcText(filter.since)}});
    }
    if (!filter.mmsi.isEmpty()) {
        conditions.append(mmsiBeginsWith(filter.mmsi));
    }
    if (!filter.vessel.isEmpty()) {
        conditions.append(vesselContains(filter.vessel, place));
    }
    if (!filter.text.isEmpty()) {
        // Only digits begin an MMSI. A part that no row meets would still keep the index of
        // the other from serving it.
        const Condition contains = vesselContains(filter.text, place);
        conditions.append(isDigits(filter.text) ? either(mmsiBeginsWith(filter.text), contains)
                                                : contains);
    }
    Condition all;
    QStringList parts;
    for (const Condition& condition : conditions) {
        parts.append(condition.sql);
        all.values += condition.values;
    }
    all.sql = parts.join(QLatin1String(" AND "));
    return all;
}

// A server ends a statement that runs longer than its time limit, however long the reader
// takes over the rows: a history of any length is read from it in pages of this many rows.
constexpr int kServerPageRows = 20000;

// The rows newest first; the index on the time gives them in this order.
const QString kNewestFirst = QStringLiteral(" ORDER BY recorded_at DESC, id DESC");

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
    entry.runId = row.value(27).toString();
    entry.login = row.value(28).toString();
    entry.clientAddress = row.value(29).toString();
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

Record::~Record() {
    // The last chance for what the record did not take; a failure now has no one to tell.
    (void)completePending();
}

const RecordLocation& Record::location() const {
    return m_database->location();
}

void Record::loadDriver() const {
    m_database->loadDriver();
}

std::optional<ConnectionSecurity> Record::connectionSecurity() {
    if (location().kind() != RecordLocation::Kind::Server) {
        return std::nullopt;
    }
    // Only the connection counts: the check-up asks before the tables are brought up to date.
    (void)m_database->connect();
    return m_database->security();
}

std::optional<QDateTime> Record::serverTime() {
    if (location().kind() != RecordLocation::Kind::Server) {
        return std::nullopt;
    }
    (void)m_database->connect();
    Statement query =
        m_database->run(QStringLiteral("SELECT now()"), {}, Database::Rows::AllAtOnce);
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
        (void)m_database->connect(RecordOpening::ExistingOnly);
        standing.schemaVersion = storedSchemaVersion(*m_database);
        // A file's owner is whoever may write it: each program brings it up to date itself.
        standing.mayAddRows = standing.mayMigrate = file.isWritable();
        return standing;
    }
    (void)m_database->connect();
    standing.schemaVersion = storedSchemaVersion(*m_database);
    // Making and migrating the tables takes creating in their schema and owning them; adding
    // rows, the right to insert a row's own columns, as the benches are granted it.
    Statement query = m_database->run(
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

void Record::connect() {
    connect(RecordOpening::MayCreate);
}

void Record::connect(RecordOpening opening) {
    if (m_database->connect(opening) == Database::Connection::New) {
        m_schemaChecked = false;
    }
    if (!m_schemaChecked) {
        ensureSchema(*m_database);
        // A server's planner finds its indexes itself; a file's search is written for its own.
        m_textIndexed = !m_database->isServer() && hasTextIndex(*m_database);
        m_schemaChecked = true;
    }
    retryKept();
}

void Record::retryKept() {
    while (!m_kept.isEmpty()) {
        try {
            // None written: the row was completed before, with only the answer lost, or it
            // was never committed.
            (void)write(m_kept.first(), m_kept.first().sinceEnd.elapsed());
        } catch (const RecordError&) {
            return;  // still not taken; whatever the caller does next fails or works alone
        }
        m_kept.removeFirst();
    }
}

bool Record::completePending() {
    if (m_kept.isEmpty()) {
        return true;  // nothing to reach the record for
    }
    try {
        connect();
    } catch (const RecordError&) {
        return false;
    }
    return m_kept.isEmpty();
}

QList<qint64> Record::pendingRows() const {
    QList<qint64> rows;
    for (const Completion& completion : m_kept) {
        rows.append(completion.row);
    }
    return rows;
}

QList<UnenteredOutcome> Record::takeUnentered() {
    QList<UnenteredOutcome> outcomes;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Completion& completion : std::exchange(m_kept, {})) {
        outcomes.append({location().description(), completion.row, completion.outcome,
                         completion.error, now.addMSecs(-completion.sinceEnd.elapsed()),
                         completion.runKey});
    }
    return outcomes;
}

bool Record::enterEarlierOutcome(const UnenteredOutcome& outcome) {
    connect();
    const Completion completion{outcome.row, outcome.outcome, outcome.error, {}, outcome.runKey};
    // A clock set back since then ends the Set now rather than in the future.
    const qint64 sinceEnd =
        std::max<qint64>(0, outcome.endedAt.msecsTo(QDateTime::currentDateTimeUtc()));
    if (write(completion, sinceEnd) == 1) {
        return true;
    }
    // None written: entered before, with only the answer lost, or never a row of that run.
    const std::optional<RecordEntry> row = entry(outcome.row);
    return !row || row->completedAt.isValid();
}

Record::Completion Record::completionOf(qint64 row, SetOutcome outcome,
                                        const QString& error) const {
    Completion completion{row, outcome, error, {}, m_bench.runKey};
    completion.sinceEnd.start();
    return completion;
}

void Record::prepare() {
    // A record that is not there yet is made by its first row, not by getting ready for one.
    if (location().kind() == RecordLocation::Kind::File &&
        !QFileInfo::exists(location().filePath())) {
        return;
    }
    connect();
}

void Record::addConnect(const ConnectEvent& event) {
    connect();
    insert(RecordEntry::Event::Connect, event.port, event.mmsiFound, {}, event.wc, event.ec, {});
}

qint64 Record::beginSet(const SetIntent& intent) {
    connect();
    refuseUnverifiedServer();
    return insert(RecordEntry::Event::Set, intent.port, intent.mmsiBefore, intent.mmsiRequested,
                  intent.wcToWrite, intent.ecToWrite, intent.job);
}

Record::SetBegun Record::beginSetUnlessWritten(const SetIntent& intent, qint64 seenRow) {
    connect();
    SetBegun begun;
    std::optional<qint64> inserted;
    try {
        m_database->inWriteLock([&] {
            refuseUnverifiedServer();
            begun.unseenWrite = findEarlierWrite(intent.mmsiRequested, seenRow);
            if (!begun.unseenWrite) {
                inserted =
                    insert(RecordEntry::Event::Set, intent.port, intent.mmsiBefore,
                           intent.mmsiRequested, intent.wcToWrite, intent.ecToWrite, intent.job);
            }
        });
    } catch (const RecordError&) {
        // The commit may have gone through with only its answer lost: the row must not read
        // as interrupted later, as if its Set had written.
        if (inserted) {
            m_kept.append(completionOf(*inserted, SetOutcome::NotStarted, {}));
        }
        throw;
    }
    begun.row = inserted.value_or(0);
    begun.inPlainText = m_database->security() == ConnectionSecurity::NotEncrypted;
    return begun;
}

void Record::refuseUnverifiedServer() {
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

qint64 Record::insert(RecordEntry::Event event, const PortIdentity& port, const QString& mmsiBefore,
                      const QString& mmsiRequested, const QString& wc, const QString& ec,
                      const JobDetails& job) {
    QVariantList values{eventCode(event),
                        text(m_bench.host),
                        text(m_bench.osUser),
                        text(m_bench.programVersion),
                        m_bench.processId,
                        text(port.portName),
                        text(port.usbVendorId),
                        text(port.usbProductId),
                        text(port.usbSerialNumber),
                        text(port.usbChip),
                        text(port.usbLocation),
                        text(mmsiBefore),
                        text(mmsiRequested),
                        text(wc),
                        text(ec),
                        text({}),
                        text(job.vessel),
                        text(job.callSign),
                        text(job.licence),
                        text(job.radioModel),
                        text(job.radioSerial),
                        text(job.technician),
                        text(job.note),
                        m_bench.runId()};
    QString columns = kInsertedColumns;
    int count = kInsertedColumnCount;
    if (!m_database->isServer()) {
        columns += QLatin1String(", recorded_at");
        values.append(utcText(QDateTime::currentDateTimeUtc()));
        ++count;
    }
    return m_database
        ->runForValue(QStringLiteral("INSERT INTO events (%1) VALUES (%2) RETURNING id")
                          .arg(columns, placeholders(count)),
                      values)
        .toLongLong();
}

void Record::completeSet(qint64 setId, SetOutcome outcome, const QString& error) {
    const Completion completion = completionOf(setId, outcome, error);
    int written = 0;
    try {
        connect();
        written = write(completion, completion.sinceEnd.elapsed());
    } catch (const RecordError&) {
        m_kept.append(completion);
        throw;
    }
    if (written != 1) {
        throw RecordError(
            RecordError::Kind::Other, location().description(),
            QStringLiteral("no open Set row %1 of this program to complete").arg(setId));
    }
}

int Record::write(const Completion& completion, qint64 sinceEndMs) {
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
              {outcome, text(completion.error), utcText(ended), completion.row,
               eventCode(RecordEntry::Event::Set), run.runId()})
        .numRowsAffected();
}

std::optional<PriorWrite> Record::earlierWriteOf(const QString& mmsi, qint64 newerThan) {
    connect();
    return findEarlierWrite(mmsi, newerThan);
}

std::optional<PriorWrite> Record::findEarlierWrite(const QString& mmsi, qint64 newerThan) {
    const QDateTime recordNow = now();
    QVariantList values{eventCode(RecordEntry::Event::Set), text(mmsi), newerThan};
    for (const RecordEntry::Status status : kMayHaveWritten) {
        values.append(statusCode(status));
    }
    Statement query = m_database->run(
        QStringLiteral("SELECT id, recorded_at, completed_at, host, os_user, port_name, vessel, "
                       "radio_serial, outcome, process_id, run_id FROM events "
                       "WHERE event = ? AND mmsi_requested = ? AND id > ? "
                       "AND (outcome IS NULL OR outcome IN (?, ?, ?)) ORDER BY id DESC"),
        values);
    std::optional<PriorWrite> shown;
    qint64 newest = 0;
    while (query.next()) {
        RecordEntry row;
        row.event = RecordEntry::Event::Set;
        row.id = query.value(0).toLongLong();
        row.time = fromUtcText(query.value(1).toString());
        row.completedAt = fromUtcText(query.value(2).toString());
        row.host = query.value(3).toString();
        row.processId = query.value(9).toLongLong();
        row.runId = query.value(10).toString();
        row.status = RecordEntry::Status::InProgress;
        for (const RecordEntry::Status status : kMayHaveWritten) {
            if (query.value(8).toString() == statusCode(status)) {
                row.status = status;
            }
        }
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
                           query.value(4).toString(),
                           query.value(5).toString(),
                           query.value(6).toString(),
                           query.value(7).toString(),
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
    connect(RecordOpening::ExistingOnly);
    if (m_database->isServer()) {
        forEachPage(filter, each);
        return;
    }
    const Condition condition = conditionsOf(
        filter, {false, [this](const QString& text) { return indexServes(text); }});
    const QString where =
        condition.sql.isEmpty() ? QString() : QLatin1String(" WHERE ") + condition.sql;
    forEachRow(QStringLiteral("SELECT %1 FROM events").arg(kColumns) + where + kNewestFirst,
               condition.values, Database::Rows::OneAtATime, each);
}

void Record::forEachPage(const RecordFilter& filter,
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
    connect(RecordOpening::ExistingOnly);
    QList<RecordEntry> page;
    forEachRowOfPage(filter, after, count,
                     [&page](const RecordEntry& entry) { page.append(entry); });
    return page;
}

void Record::forEachRowOfPage(const RecordFilter& filter, std::optional<qint64> after, int count,
                              const std::function<void(const RecordEntry&)>& each) {
    Condition condition = conditionsOf(
        filter,
        {m_database->isServer(), [this](const QString& text) { return indexServes(text); }});
    if (after) {
        // The rows older than @p after, or as old with a lower id: the first half alone is a
        // range of the time's index.
        const QString itsTime = QStringLiteral("(SELECT recorded_at FROM events WHERE id = ?)");
        const QString older =
            QStringLiteral("recorded_at <= %1 AND (recorded_at < %1 OR id < ?)").arg(itsTime);
        condition.sql += (condition.sql.isEmpty() ? QString() : QStringLiteral(" AND ")) + older;
        condition.values += QVariantList{*after, *after, *after};
    }
    const QString where =
        condition.sql.isEmpty() ? QString() : QLatin1String(" WHERE ") + condition.sql;
    // A page is a few rows: a server sends them at once, rather than a message a row.
    forEachRow(QStringLiteral("SELECT %1 FROM events").arg(kColumns) + where + kNewestFirst +
                   QStringLiteral(" LIMIT %1").arg(count),
               condition.values, Database::Rows::AllAtOnce, each);
}

bool Record::indexServes(const QString& text) {
    // A text of fewer than three letters has no piece; many rows hold one.
    if (!m_textIndexed || text.toUcs4().size() < 3) {
        return false;
    }
    return m_database
               ->runForValue(QStringLiteral("SELECT count(*) FROM (SELECT rowid FROM events_text "
                                            "WHERE events_text MATCH ? LIMIT ?)"),
                             {phraseOf(text), kManyRows})
               .toInt() < kManyRows;
}

std::optional<RecordEntry> Record::entry(qint64 id) {
    connect(RecordOpening::ExistingOnly);
    std::optional<RecordEntry> found;
    forEachRow(QStringLiteral("SELECT %1 FROM events WHERE id = ?").arg(kColumns), {id},
               Database::Rows::AllAtOnce, [&found](const RecordEntry& entry) { found = entry; });
    return found;
}

QDateTime Record::now() {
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

void Record::forEachRow(const QString& select, const QVariantList& values, Database::Rows rows,
                        const std::function<void(const RecordEntry&)>& each) {
    // Asked before the rows are read: a server answers one statement at a time.
    const QDateTime recordNow = now();
    Statement query = m_database->run(select, values, rows);
    while (query.next()) {
        RecordEntry entry = entryFrom(query.query());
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
    connect();
    Statement query = m_database->run(QStringLiteral("SELECT requirement FROM required_details"));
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

std::optional<QString> Record::benchRole() {
    connect();
    return m_database->isServer() ? pelora::benchRole(*m_database) : std::nullopt;
}

void Record::setBenchRole(const QString& role) {
    if (!m_database->isServer()) {
        throw RecordError(RecordError::Kind::Other, location().description(),
                          QStringLiteral("a record file has no benches' role: it is this "
                                         "user's alone"));
    }
    connect();
    grantBenchesTo(*m_database, role);
}

RecordEntry::Status Record::openSetStatus(const RecordEntry& entry, const QDateTime& now) const {
    const bool young = entry.time.msecsTo(now) < kLongestSetMs;
    // This run's own rows are in progress while it runs; another run's on this host while a
    // process of its id runs, which is as much as this host can tell.
    const bool ownRun = !entry.runId.isEmpty() && entry.runId == m_bench.runId();
    const bool writerMayRun =
        ownRun || entry.host != m_bench.host || isProcessRunning(entry.processId);
    return young && writerMayRun ? RecordEntry::Status::InProgress
                                 : RecordEntry::Status::Interrupted;
}

}  // namespace pelora
