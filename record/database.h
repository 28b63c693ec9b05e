#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

#include "record/record_error.h"
#include "record/record_location.h"
#include "record/statement_deadline.h"

namespace pelora {

class Database;

/// The rows of a statement that Database::run() ran. On a server, reading more of them and
/// releasing the statement at its end are round trips to the server too, each within the
/// deadline of a statement.
class Statement {
public:
    Statement(Database& database, QSqlQuery query);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    /// Moves to the next row; false after the last one, or when reading failed (lastError()).
    /// Throws RecordError when the server did not answer in time.
    bool next();
    [[nodiscard]] QVariant value(int column) const { return m_query->value(column); }
    [[nodiscard]] QSqlError lastError() const { return m_query->lastError(); }
    [[nodiscard]] int numRowsAffected() const { return m_query->numRowsAffected(); }
    [[nodiscard]] const QSqlQuery& query() const { return *m_query; }

private:
    Database* m_database;
    std::optional<QSqlQuery> m_query;
};

/// Whether opening a record may make its file: what writes to it does, what only reads never.
enum class RecordOpening { MayCreate, ExistingOnly };

/// One named connection to the record's database. It is opened on first use and, for a
/// server, opened anew when the server dropped it. Every statement is prepared and its values
/// bound; every failure becomes a RecordError that names the record. On a server, a statement
/// that gets no answer in time ends as ServerUnreachable rather than waiting for the network.
class Database {
public:
    explicit Database(RecordLocation location);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    enum class Connection { Kept, New };
    /// Makes sure there is a working connection. A file is refused when others could change it,
    /// or when it lies on another machine. Throws RecordError.
    Connection ensureOpen(RecordOpening opening = RecordOpening::MayCreate);

    /// How a statement's rows come: one at a time as they are read, so that any number takes
    /// the memory of one, or all at once when the statement ends, for a few rows read fast.
    enum class Rows { OneAtATime, AllAtOnce };
    /// Runs one statement with @p values bound to its ? in order. Throws RecordError.
    Statement run(const QString& sql, const QVariantList& values = {},
                  Rows rows = Rows::OneAtATime);
    /// Runs one statement that returns a value (INSERT ... RETURNING) to its end, and returns
    /// the first column of its first row. Throws RecordError, also when there is no row.
    QVariant runForValue(const QString& sql, const QVariantList& values);
    /// On a server: runs @p sql, which returns one value, with @p values for its $1, $2, ...
    /// sent beside its text, so that no other login can read them (runForValue()'s bound values
    /// are written into the statement that the server shows). Throws RecordError.
    QByteArray runForValueUnseen(const QByteArray& sql, const QList<QByteArray>& values);
    /// The RecordError for @p error, which a statement met while its rows were read.
    [[nodiscard]] RecordError failure(const QSqlError& error);
    /// Runs @p work in a transaction that no other program writes in meanwhile, and commits.
    void inWriteLock(const std::function<void()>& work);

    [[nodiscard]] bool isServer() const;
    /// Loads the library of the database driver for @p location now, on the calling thread.
    static void loadDriver(const RecordLocation& location);
    /// Whether the table @p name is where this connection's statements find it (on a server,
    /// in the first schema of its search path that holds it, where an index of that name
    /// counts too). Throws RecordError.
    [[nodiscard]] bool hasTable(const QString& name);
    /// For a server, how the connection now open is protected; empty for a file, or when
    /// libpq cannot say.
    [[nodiscard]] std::optional<ConnectionSecurity> security() const;
    [[nodiscard]] const RecordLocation& location() const { return m_location; }

private:
    friend class Statement;
    /// Reads the next row of @p query, within the deadline. Throws RecordError.
    bool fetch(QSqlQuery& query);
    /// Ends @p query, within the deadline: on a server it releases its prepared statement.
    void release(std::optional<QSqlQuery>& query);

    [[nodiscard]] static QString driverName(const RecordLocation& location);
    void open(RecordOpening opening);
    void openFile(RecordOpening opening);
    void useWriteAheadLog();
    void refuseUnsafeFile(const QString& path) const;
    void openServer();
    void limitServerWaits();
    void lookOnlyInTheRecordsSchema();
    /// The sslmode that the programs give libpq: require, unless PGSSLMODE says another.
    [[nodiscard]] static std::optional<QString> defaultSslMode();
    void refusePlainTextUnlessAsked();
    /// Commits the transaction begun with BEGIN; throws RecordError when it was rolled back.
    void commit();
    [[nodiscard]] bool stillAnswers();
    enum class Answer { Done, Failed, None };
    /// Runs @p statement, which talks to the database: on a server, within the deadline.
    [[nodiscard]] Answer await(const std::function<bool()>& statement);
    /// Whether @p statement succeeded, under the deadline; a server that did not answer
    /// throws noAnswer().
    [[nodiscard]] bool answered(const std::function<bool()>& statement);
    [[nodiscard]] void* serverConnection() const;
    [[nodiscard]] RecordError noAnswer() const;
    [[nodiscard]] RecordError fileFailure(const QSqlError& error) const;
    [[nodiscard]] RecordError serverFailure(const QSqlError& error);
    [[nodiscard]] RecordError openFailure(const QSqlError& error) const;
    [[nodiscard]] RecordError error(RecordError::Kind kind, const QString& detail) const;

    RecordLocation m_location;
    QString m_connectionName;
    StatementDeadline m_deadline;
};

}  // namespace pelora
