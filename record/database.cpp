#include "database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QUrl>
#include <atomic>

#include "record_file_checks.h"
#include "server_ping.h"

namespace pelora {

namespace {

// Another program may hold the write lock of the file while it commits.
constexpr int kBusyTimeoutMs = 10000;
// Serialises schema changes of programs that open one server at once.
constexpr qint64 kSchemaLockKey = 0x50454C4F5241;  // "PELORA"

constexpr auto kOwnerOnlyFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

// SQLite's primary result codes (sqlite3.h); Qt passes extended codes, whose low byte is one.
enum SqliteCode { kSqlitePerm = 3, kSqliteReadOnly = 8, kSqliteFull = 13, kSqliteCantOpen = 14 };
// PostgreSQL's SQLSTATE codes.
const QString kPgDiskFull = QStringLiteral("53100");
const QString kPgReadOnlyTransaction = QStringLiteral("25006");
const QString kPgInsufficientPrivilege = QStringLiteral("42501");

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

Database::Database(RecordLocation location)
    : m_location(std::move(location)), m_connectionName(newConnectionName()) {}

Database::~Database() {
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool Database::isServer() const {
    return m_location.kind() == RecordLocation::Kind::Server;
}

Database::Connection Database::connect(RecordOpening opening) {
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
    const QString driver = isServer() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::contains(m_connectionName)) {
        if (!QSqlDatabase::isDriverAvailable(driver) ||
            !QSqlDatabase::addDatabase(driver, m_connectionName).isValid()) {
            QSqlDatabase::removeDatabase(m_connectionName);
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
    // A row is on the disk when its statement returns, and readers never wait for a writer.
    QSqlQuery journal = run(QStringLiteral("PRAGMA journal_mode=WAL"));
    if (!journal.next() || journal.value(0).toString() != QLatin1String("wal")) {
        throw error(RecordError::Kind::Unwritable,
                    QStringLiteral("the file cannot keep a write-ahead log"));
    }
    run(QStringLiteral("PRAGMA synchronous=FULL"));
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
    if (const auto timeout = defaultConnectTimeoutSeconds()) {
        database.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(*timeout));
    }
    if (!database.open()) {
        throw connectFailure(database.lastError());
    }
}

bool Database::stillAnswers() {
    return QSqlQuery(QSqlDatabase::database(m_connectionName, false))
        .exec(QStringLiteral("SELECT 1"));
}

QSqlQuery Database::run(const QString& sql, const QVariantList& values) {
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    // Rows are read once, in order: Qt then keeps none of them behind the reader, and the
    // PostgreSQL driver fetches them one at a time rather than all before the first.
    query.setForwardOnly(true);
    // A statement without values is one of this unit's constants, run as it is: PostgreSQL
    // prepares only queries and changes of rows, not BEGIN or a PRAGMA.
    bool done = false;
    if (values.isEmpty()) {
        done = query.exec(sql);
    } else if (query.prepare(sql)) {
        for (const QVariant& value : values) {
            query.addBindValue(value);
        }
        done = query.exec();
    }
    if (!done) {
        throw failure(query.lastError());
    }
    return query;
}

QVariant Database::runForValue(const QString& sql, const QVariantList& values) {
    QSqlQuery query = run(sql, values);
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

void Database::inWriteLock(const std::function<void()>& work) {
    if (isServer()) {
        run(QStringLiteral("BEGIN"));
        run(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSchemaLockKey));
    } else {
        run(QStringLiteral("BEGIN IMMEDIATE"));
    }
    try {
        work();
        run(QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery(QSqlDatabase::database(m_connectionName, false)).exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

bool Database::hasTable(const QString& name) const {
    return QSqlDatabase::database(m_connectionName, false).tables().contains(name);
}

RecordError Database::failure(const QSqlError& sqlError) {
    return isServer() ? serverFailure(sqlError) : fileFailure(sqlError);
}

RecordError Database::fileFailure(const QSqlError& sqlError) const {
    switch (sqlError.nativeErrorCode().toInt() & 0xff) {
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
    if (state == kPgReadOnlyTransaction || state == kPgInsufficientPrivilege) {
        return error(RecordError::Kind::Unwritable, textOf(sqlError));
    }
    return error(RecordError::Kind::Other, textOf(sqlError));
}

RecordError Database::connectFailure(const QSqlError& sqlError) const {
    switch (pingServer(m_location.serverUrl())) {
        case ServerAnswer::Accepts:
            return error(RecordError::Kind::LoginRefused, textOf(sqlError));
        case ServerAnswer::Rejects:
        case ServerAnswer::Silent:
            return error(RecordError::Kind::ServerUnreachable, textOf(sqlError));
        case ServerAnswer::Unknown:
            break;
    }
    return error(RecordError::Kind::Other, textOf(sqlError));
}

RecordError Database::error(RecordError::Kind kind, const QString& detail) const {
    return RecordError(kind, m_location.description(), detail);
}

}  // namespace pelora
