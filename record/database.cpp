#include "record/database.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUrl>
#include <atomic>

#include "record/libpq.h"
#include "record/record_file_checks.h"
#include "record/server_ping.h"

// Where the record was opened, how its connection is secured, and which statements failed;
// never a value of a row nor a password. Off by default: QT_LOGGING_RULES="pelora.record.debug=true".
Q_LOGGING_CATEGORY(lcRecord, "pelora.record", QtWarningMsg)

namespace pelora {

namespace {

const char* securityName(std::optional<ConnectionSecurity> security) {
    if (!security) {
        return "unknown";
    }
    switch (*security) {
        case ConnectionSecurity::NotEncrypted:
            return "not encrypted";
        case ConnectionSecurity::EncryptedUnverified:
            return "TLS, server not verified";
        case ConnectionSecurity::EncryptedVerified:
            return "TLS, server verified";
    }
    return "unknown";
}

// Another program may hold the write lock of the file while it commits.
constexpr int kBusyTimeoutMs = 10000;
// Serialises schema changes of programs that open one server at once.
constexpr qint64 kSchemaLockKey = 0x50454C4F5241;  // "PELORA"

// How long a bench waits for a server, so that one that stopped answering ends a Set in
// seconds, not in the minutes the network would take. A server that runs ends a statement
// itself: one that waits for another program's lock first, one that runs too long after.
// The bench's own deadline comes last, for a server that cannot answer at all.
constexpr int kLockTimeoutMs = 5000;
constexpr int kStatementTimeoutMs = 10000;
constexpr std::chrono::milliseconds kAnswerDeadline{12000};
// The network's part: a silent peer is probed after 5 s idle, every 2 s, given up after 3
// probes; data left unacknowledged for 10 s ends the connection.
const QStringList kKeepaliveOptions = {
    QStringLiteral("keepalives=1"), QStringLiteral("keepalives_idle=5"),
    QStringLiteral("keepalives_interval=2"), QStringLiteral("keepalives_count=3"),
    QStringLiteral("tcp_user_timeout=10000")};

constexpr auto kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

// SQLite's primary result codes (sqlite3.h); Qt passes extended codes, whose low byte is one.
enum SqliteCode {
    kSqlitePerm = 3,
    kSqliteBusy = 5,
    kSqliteReadOnly = 8,
    kSqliteFull = 13,
    kSqliteCantOpen = 14,
};

int sqliteCodeOf(const QSqlError& error) {
    return error.nativeErrorCode().toInt() & 0xff;
}
// PostgreSQL's SQLSTATE codes.
const QString kPgDiskFull = QStringLiteral("53100");
const QString kPgReadOnlyTransaction = QStringLiteral("25006");
const QString kPgInsufficientPrivilege = QStringLiteral("42501");
// A statement that ran out of its time on the server, or waited out its lock_timeout.
const QString kPgStatementCancelled = QStringLiteral("57014");
const QString kPgLockNotAvailable = QStringLiteral("55P03");

// A failed statement without a state of the server's never reached it; class 08 is a broken
// connection, 57P the server shutting down or not yet taking connections.
bool isConnectionLost(const QString& state) {
    return state.isEmpty() || state.startsWith(QLatin1String("08")) ||
           state.startsWith(QLatin1String("57P"));
}

QString newConnectionName() {
    static std::atomic<int> count;
    return QStringLiteral("pelora-record-%1").arg(count++);
}

// The database's own words, else Qt's.
QString textOf(const QSqlError& error) {
    return error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
}

// Creates the folders of @p path that are missing, each readable by its owner only.
bool createPrivateFolder(const QString& path) {
    const QFileInfo folder(path);
    if (folder.isDir()) {
        return true;
    }
    const QString parent = folder.absolutePath();
    if (parent != folder.absoluteFilePath() && !createPrivateFolder(parent)) {
        return false;
    }
    return QDir().mkdir(path, kOwnerOnlyFolder) || QFileInfo(path).isDir();
}

}  // namespace

Statement::Statement(Database& database, QSqlQuery query)
    : m_database(&database), m_query(std::move(query)) {}

Statement::Statement(Statement&& other) noexcept
    : m_database(std::exchange(other.m_database, nullptr)), m_query(std::move(other.m_query)) {
    other.m_query.reset();
}

Statement::~Statement() {
    if (m_database) {
        m_database->release(m_query);
    }
}

bool Statement::next() {
    return m_database->fetch(*m_query);
}

Database::Database(RecordLocation location)
    : m_location(std::move(location)),
      m_connectionName(newConnectionName()),
      m_deadline(kAnswerDeadline) {}

Database::~Database() {
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool Database::isServer() const {
    return m_location.kind() == RecordLocation::Kind::Server;
}

QString Database::driverName(const RecordLocation& location) {
    return location.kind() == RecordLocation::Kind::Server ? QStringLiteral("QPSQL")
                                                           : QStringLiteral("QSQLITE");
}

void Database::loadDriver(const RecordLocation& location) {
    // A connection made and dropped at once; Qt keeps its driver's library loaded.
    const QString name = newConnectionName();
    (void)QSqlDatabase::addDatabase(driverName(location), name);
    QSqlDatabase::removeDatabase(name);
}

Database::Connection Database::ensureOpen(RecordOpening opening) {
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    if (database.isOpen()) {
        // A file stays open; a server may have dropped the connection since the last use.
        if (!isServer() || stillAnswers()) {
            return Connection::Kept;
        }
        database.close();
    }
    open(opening);
    return Connection::New;
}

void Database::open(RecordOpening opening) {
    const QString driver = driverName(m_location);
    if (!QSqlDatabase::contains(m_connectionName)) {
        if (!QSqlDatabase::isDriverAvailable(driver) ||
            !QSqlDatabase::addDatabase(driver, m_connectionName).isValid()) {
            QSqlDatabase::removeDatabase(m_connectionName);
            qCDebug(lcRecord) << "driver missing:" << driver;
            throw error(RecordError::Kind::DriverMissing,
                        QStringLiteral("Qt's %1 driver is not installed").arg(driver));
        }
    }
    isServer() ? openServer() : openFile(opening);
}

// Only the user can change a folder that passed the checks, so the file found or made there
// next is the one that was checked.
void Database::openFile(RecordOpening opening) {
    const QString path = m_location.filePath();
    refuseUnsafeFile(path);
    if (!QFileInfo::exists(path)) {
        if (opening == RecordOpening::ExistingOnly) {
            throw error(RecordError::Kind::NoRecord, {});
        }
        const QString folder = QFileInfo(path).absolutePath();
        if (!createPrivateFolder(folder)) {
            throw error(RecordError::Kind::Unwritable, QStringLiteral("cannot create the folder %1")
                                                           .arg(QDir::toNativeSeparators(folder)));
        }
        // Another user may have made the folder first.
        refuseUnsafeFile(path);
        // SQLite gives its journal files the permissions of this file.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile) &&
            !QFileInfo::exists(path)) {
            throw error(RecordError::Kind::Unwritable, file.errorString());
        }
    }

    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    database.setDatabaseName(path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!database.open()) {
        throw failure(database.lastError());
    }
    useWriteAheadLog();
    run(QStringLiteral("PRAGMA synchronous=FULL"));
    qCDebug(lcRecord).noquote() << "file opened:" << m_location.description();
}

// A row is on the disk when its statement returns, and readers never wait for a writer. The
// first program to open a new record makes its journal a write-ahead log; one that opens it at
// the same moment finds the file locked by that change, which SQLite does not wait out as it
// does for statements: the change is tried again for as long as a statement would wait.
void Database::useWriteAheadLog() {
    QSqlQuery journal(QSqlDatabase::database(m_connectionName, false));
    const QDeadlineTimer deadline(kBusyTimeoutMs);
    while (!journal.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        const bool locked = sqliteCodeOf(journal.lastError()) == kSqliteBusy;
        if (!locked || deadline.hasExpired()) {
            throw failure(journal.lastError());
        }
        QThread::msleep(10);
    }
    if (!journal.next() || journal.value(0).toString() != QLatin1String("wal")) {
        throw error(RecordError::Kind::Unwritable,
                    QStringLiteral("the file cannot keep a write-ahead log"));
    }
}

// The programs never loosen a file's rights nor take it over: the operator decides.
void Database::refuseUnsafeFile(const QString& path) const {
    if (auto risk = recordFileRisk(path)) {
        throw RecordError(m_location.description(), std::move(*risk));
    }
}

void Database::openServer() {
    const QUrl& url = m_location.serverUrl();
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    // No password is ever set here: libpq reads PGPASSWORD or the password file itself.
    database.setHostName(url.host());
    database.setPort(url.port());
    database.setUserName(url.userName());
    database.setDatabaseName(url.path().mid(1));
    QStringList options = kKeepaliveOptions;
    if (const auto timeout = defaultConnectTimeoutSeconds()) {
        options.append(QStringLiteral("connect_timeout=%1").arg(*timeout));
    }
    if (const auto mode = defaultSslMode()) {
        options.append(QStringLiteral("sslmode=%1").arg(*mode));
    }
    database.setConnectOptions(options.join(u';'));
    qCDebug(lcRecord).noquote() << "connecting to the server" << m_location.description()
                                << "with" << options.join(u' ');
    if (!database.open()) {
        qCDebug(lcRecord).noquote() << "server refused or unreachable:"
                                    << textOf(database.lastError());
        throw openFailure(database.lastError());
    }
    refusePlainTextUnlessAsked();
    qCDebug(lcRecord) << "server opened, connection" << securityName(security());
    limitServerWaits();
    lookOnlyInTheRecordsSchema();
}

void Database::limitServerWaits() {
    run(QStringLiteral("SET lock_timeout = %1").arg(kLockTimeoutMs));
    run(QStringLiteral("SET statement_timeout = %1").arg(kStatementTimeoutMs));
}

// The statements name the record's tables and its function without a schema: they are found
// in the schema that holds the tables (the first of the login's search path that does, or where
// a new record's tables are made), after pg_catalog and before pg_temp, never in a schema that
// a bench may create in ahead of it (one named after its login, say).
void Database::lookOnlyInTheRecordsSchema() {
    run(QStringLiteral(
        "SELECT pg_catalog.set_config('search_path', pg_catalog.format('%I, pg_temp', place), "
        "false) FROM (SELECT COALESCE((SELECT s.name FROM pg_catalog.unnest("
        "pg_catalog.current_schemas(false)) WITH ORDINALITY AS s(name, position) "
        "WHERE EXISTS (SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
        "ON n.oid OPERATOR(pg_catalog.=) c.relnamespace WHERE n.nspname OPERATOR(pg_catalog.=) "
        "s.name AND c.relname OPERATOR(pg_catalog.=) 'schema_version') ORDER BY s.position "
        "LIMIT 1), pg_catalog.current_schema()) AS place) AS record WHERE place IS NOT NULL"));
}

// libpq's own default (prefer) falls back to plain text, which anyone on the network can force:
// a record's server is reached over TLS unless PGSSLMODE says otherwise.
std::optional<QString> Database::defaultSslMode() {
    if (!qEnvironmentVariableIsEmpty("PGSSLMODE")) {
        return std::nullopt;
    }
    return QStringLiteral("require");
}

// PGSSLMODE=prefer or allow would let a connection fall back to plain text unnoticed: only
// disable, which says so, may.
void Database::refusePlainTextUnlessAsked() {
    void* connection = serverConnection();
    if (libpq::securityOf(connection) == ConnectionSecurity::NotEncrypted &&
        libpq::sslModeOf(connection) != "disable") {
        QSqlDatabase::database(m_connectionName, false).close();
        throw error(RecordError::Kind::NotEncrypted, {});
    }
}

bool Database::stillAnswers() {
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    // A server that does not answer would not take a new connection either.
    return answered([&query] { return query.exec(QStringLiteral("SELECT 1")); });
}

Database::Answer Database::await(const std::function<bool()>& statement) {
    const qintptr socket = isServer() ? libpq::socketOf(serverConnection()) : -1;
    if (socket < 0) {
        return statement() ? Answer::Done : Answer::Failed;
    }
    m_deadline.start(socket);
    const bool done = statement();
    if (m_deadline.stop()) {
        // The connection was cut: whatever the statement did, its answer is lost with it.
        QSqlDatabase::database(m_connectionName, false).close();
        return Answer::None;
    }
    return done ? Answer::Done : Answer::Failed;
}

bool Database::answered(const std::function<bool()>& statement) {
    switch (await(statement)) {
        case Answer::Done:
            return true;
        case Answer::Failed:
            return false;
        case Answer::None:
            break;
    }
    throw noAnswer();
}

bool Database::fetch(QSqlQuery& query) {
    // A server sent the rows of a statement read all at once before it ended.
    if (!query.isForwardOnly()) {
        return query.next();
    }
    return answered([&query] { return query.next(); });
}

void Database::release(std::optional<QSqlQuery>& query) {
    // A server that does not answer in time has its connection cut: nothing is left to wait
    // for, and nothing to say here, where the statement's own answer has been taken already.
    (void)await([&query] {
        query.reset();
        return true;
    });
}

Statement Database::run(const QString& sql, const QVariantList& values, Rows rows) {
    std::optional<QSqlQuery> prepared(QSqlDatabase::database(m_connectionName, false));
    QSqlQuery& query = *prepared;
    // Rows read once, in order: Qt then keeps none of them behind the reader, and the
    // PostgreSQL driver fetches them one at a time rather than all before the first. SQLite
    // hands its rows over one at a time either way.
    query.setForwardOnly(rows == Rows::OneAtATime || !isServer());
    const Answer answer = await([&] {
        // A statement without values is one of this unit's constants, run as it is:
        // PostgreSQL prepares only queries and changes of rows, not BEGIN or a PRAGMA.
        if (values.isEmpty()) {
            return query.exec(sql);
        }
        if (!query.prepare(sql)) {
            return false;
        }
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        return query.exec();
    });
    if (answer == Answer::None) {
        qCDebug(lcRecord).noquote() << "no answer to:" << sql.simplified();
        release(prepared);
        throw noAnswer();
    }
    if (answer == Answer::Failed) {
        const QSqlError failed = query.lastError();
        qCDebug(lcRecord).noquote() << "statement failed:" << sql.simplified() << "--"
                                    << textOf(failed);
        release(prepared);
        throw failure(failed);
    }
    return Statement(*this, std::move(*prepared));
}

QVariant Database::runForValue(const QString& sql, const QVariantList& values) {
    Statement query = run(sql, values);
    if (!query.next()) {
        throw error(RecordError::Kind::Other, QStringLiteral("the statement returned nothing"));
    }
    const QVariant value = query.value(0);
    // SQLite commits a statement that returns rows only when it has run to its end; a commit
    // that fails there (a full disk) shows only then.
    while (query.next()) {
    }
    if (query.lastError().isValid()) {
        throw failure(query.lastError());
    }
    return value;
}

QByteArray Database::runForValueUnseen(const QByteArray& sql, const QList<QByteArray>& values) {
    Q_ASSERT(isServer());
    libpq::Answer answer;
    if (!answered([&] {
            answer = libpq::runApart(serverConnection(), sql, values);
            return answer.ok;
        })) {
        throw failure(QSqlError(QStringLiteral("the statement failed"), answer.message,
                                QSqlError::StatementError, QString::fromLatin1(answer.sqlState)));
    }
    return answer.value;
}

void Database::inWriteLock(const std::function<void()>& work) {
    if (isServer()) {
        run(QStringLiteral("BEGIN"));
        run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSchemaLockKey));
    } else {
        run(QStringLiteral("BEGIN IMMEDIATE"));
    }
    try {
        work();
        commit();
    } catch (...) {
        QSqlQuery rollback(QSqlDatabase::database(m_connectionName, false));
        (void)await([&rollback] { return rollback.exec(QStringLiteral("ROLLBACK")); });
        throw;
    }
}

// PostgreSQL answers the COMMIT of a transaction that something inside it failed (a statement
// whose failure the driver only logged) with a rollback, and no error: the driver's commit
// tells the two apart, so that a row reported written is one the server keeps.
void Database::commit() {
    QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    if (!answered([&database] { return database.commit(); })) {
        throw failure(database.lastError());
    }
}

bool Database::hasTable(const QString& name) {
    if (!isServer()) {
        return QSqlDatabase::database(m_connectionName, false).tables().contains(name);
    }
    // Looked for where the statements look: in the schemas of the search path, the first of
    // which holds the tables made, and need not be public (a schema named after the user comes
    // first). Read from pg_class with the statement's own snapshot: to_regclass() reads the
    // catalogue as the transaction first saw it, and would miss the tables that another
    // program made while this one waited for the schema lock.
    Statement query = run(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_class c "
                                         "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                                         "WHERE c.relname = ? AND n.nspname = ANY "
                                         "(pg_catalog.current_schemas(false)))"),
                          {name});
    return query.next() && query.value(0).toBool();
}

std::optional<ConnectionSecurity> Database::security() const {
    if (!isServer()) {
        return std::nullopt;
    }
    return libpq::securityOf(serverConnection());
}

void* Database::serverConnection() const {
    const QSqlDatabase database = QSqlDatabase::database(m_connectionName, false);
    if (!database.isOpen()) {
        return nullptr;
    }
    // Qt's PostgreSQL driver hands out libpq's connection, a PGconn*, which its type system
    // names by the struct behind it.
    const QVariant handle = database.driver()->handle();
    const char* type = handle.typeName();
    if (!type || (qstrcmp(type, "PGconn*") != 0 && qstrcmp(type, "pg_conn*") != 0)) {
        return nullptr;
    }
    return *static_cast<void* const*>(handle.constData());
}

RecordError Database::failure(const QSqlError& sqlError) {
    return isServer() ? serverFailure(sqlError) : fileFailure(sqlError);
}

RecordError Database::fileFailure(const QSqlError& sqlError) const {
    switch (sqliteCodeOf(sqlError)) {
        case kSqliteFull:
            return error(RecordError::Kind::DiskFull, textOf(sqlError));
        case kSqlitePerm:
        case kSqliteReadOnly:
        case kSqliteCantOpen:
            return error(RecordError::Kind::Unwritable, textOf(sqlError));
        default:
            return error(RecordError::Kind::Other, textOf(sqlError));
    }
}

RecordError Database::serverFailure(const QSqlError& sqlError) {
    const QString state = sqlError.nativeErrorCode();
    if (isConnectionLost(state)) {
        QSqlDatabase::database(m_connectionName, false).close();
        const bool serverGone = pingServer(m_location.serverUrl()) != ServerAnswer::Accepts;
        return error(serverGone ? RecordError::Kind::ServerUnreachable : RecordError::Kind::Other,
                     textOf(sqlError));
    }
    if (state == kPgDiskFull) {
        return error(RecordError::Kind::DiskFull, textOf(sqlError));
    }
    if (state == kPgStatementCancelled || state == kPgLockNotAvailable) {
        return error(RecordError::Kind::ServerUnreachable, textOf(sqlError));
    }
    if (state == kPgReadOnlyTransaction || state == kPgInsufficientPrivilege) {
        return error(RecordError::Kind::Unwritable, textOf(sqlError));
    }
    return error(RecordError::Kind::Other, textOf(sqlError));
}

RecordError Database::openFailure(const QSqlError& sqlError) const {
    switch (pingServer(m_location.serverUrl())) {
        case ServerAnswer::Accepts:
            // A server that answers in plain text but not over TLS, which was asked for.
            if (const auto mode = defaultSslMode();
                mode && pingServer(m_location.serverUrl(), *mode) != ServerAnswer::Accepts) {
                return error(RecordError::Kind::NotEncrypted, textOf(sqlError));
            }
            return error(RecordError::Kind::LoginRefused, textOf(sqlError));
        case ServerAnswer::Rejects:
        case ServerAnswer::Silent:
            return error(RecordError::Kind::ServerUnreachable, textOf(sqlError));
        case ServerAnswer::Unknown:
            break;
    }
    return error(RecordError::Kind::Other, textOf(sqlError));
}

RecordError Database::noAnswer() const {
    return error(RecordError::Kind::ServerUnreachable,
                 QStringLiteral("no answer within %1 s")
                     .arg(std::chrono::duration_cast<std::chrono::seconds>(m_deadline.limit())
                              .count()));
}

RecordError Database::error(RecordError::Kind kind, const QString& detail) const {
    return RecordError(kind, m_location.description(), detail);
}

}  // namespace pelora
