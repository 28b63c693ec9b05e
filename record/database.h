#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

#include "record_error.h"
#include "record_location.h"
#include "statement_deadline.h"

namespace pelora {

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
    Connection connect(RecordOpening opening = RecordOpening::MayCreate);

    /// How a statement's rows come: one at a time as they are read, so that any number takes
    /// the memory of one, or all at once when the statement ends, for a few rows read fast.
    enum class Rows { OneAtATime, AllAtOnce };
    /// Runs one statement with @p values bound to its ? in order. Throws RecordError.
    QSqlQuery run(const QString& sql, const QVariantList& values = {},
                  Rows rows = Rows::OneAtATime);
    /// Runs one statement that returns a value (INSERT ... RETURNING) to its end, and returns
    /// the first column of its first row. Throws RecordError, also when there is no row.
    QVariant runForValue(const QString& sql, const QVariantList& values);
    /// The RecordError for @p error, which a statement met while its rows were read.
    [[nodiscard]] RecordError failure(const QSqlError& error);
    /// Runs @p work in a transaction that no other program writes in meanwhile, and commits.
    void inWriteLock(const std::function<void()>& work);

    [[nodiscard]] bool isServer() const;
    /// Loads the library of the record's database driver now, on the calling thread.
    void loadDriver() const;
    /// Whether the table @p name is where this connection's statements find it (on a server,
    /// in the first schema of its search path that holds it, where an index of that name
    /// counts too). Throws RecordError.
    [[nodiscard]] bool hasTable(const QString& name);
    /// For a server, how the connection now open is protected; empty for a file, or when
    /// libpq cannot say.
    [[nodiscard]] std::optional<ConnectionSecurity> security() const;
    [[nodiscard]] const RecordLocation& location() const { return m_location; }

private:
    [[nodiscard]] QString driverName() const;
    void open(RecordOpening opening);
    void openFile(RecordOpening opening);
    void refuseUnsafeFile(const QString& path) const;
    void openServer();
    void limitServerWaits();
    [[nodiscard]] bool stillAnswers();
    enum class Answer { Done, Failed, None };
    /// Runs @p statement, which talks to the database: on a server, within the deadline.
    [[nodiscard]] Answer await(const std::function<bool()>& statement);
    [[nodiscard]] void* serverConnection() const;
    [[nodiscard]] RecordError noAnswer() const;
    [[nodiscard]] RecordError fileFailure(const QSqlError& error) const;
    [[nodiscard]] RecordError serverFailure(const QSqlError& error);
    [[nodiscard]] RecordError connectFailure(const QSqlError& error) const;
    [[nodiscard]] RecordError error(RecordError::Kind kind, const QString& detail) const;

    RecordLocation m_location;
    QString m_connectionName;
    StatementDeadline m_deadline;
};

}  // namespace pelora
