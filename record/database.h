#pragma once

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <functional>

#include "record_error.h"
#include "record_location.h"

namespace pelora {

/// Whether opening a record may make its file: what writes to it does, what only reads never.
enum class RecordOpening { MayCreate, ExistingOnly };

/// One named connection to the record's database. It is opened on first use and, for a
/// server, opened anew when the server dropped it. Every statement is prepared and its values
/// bound; every failure becomes a RecordError that names the record.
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

    /// Runs one statement with @p values bound to its ? in order. Throws RecordError.
    QSqlQuery run(const QString& sql, const QVariantList& values = {});
    /// Runs one statement that returns a value (INSERT ... RETURNING) to its end, and returns
    /// the first column of its first row. Throws RecordError, also when there is no row.
    QVariant runForValue(const QString& sql, const QVariantList& values);
    /// The RecordError for @p error, which a statement met while its rows were read.
    [[nodiscard]] RecordError failure(const QSqlError& error);
    /// Runs @p work in a transaction that no other program writes in meanwhile, and commits.
    void inWriteLock(const std::function<void()>& work);

    [[nodiscard]] bool isServer() const;
    [[nodiscard]] bool hasTable(const QString& name) const;
    [[nodiscard]] const RecordLocation& location() const { return m_location; }

private:
    void open(RecordOpening opening);
    void openFile(RecordOpening opening);
    void refuseUnsafeFile(const QString& path) const;
    void openServer();
    [[nodiscard]] bool stillAnswers();
    [[nodiscard]] RecordError fileFailure(const QSqlError& error) const;
    [[nodiscard]] RecordError serverFailure(const QSqlError& error);
    [[nodiscard]] RecordError connectFailure(const QSqlError& error) const;
    [[nodiscard]] RecordError error(RecordError::Kind kind, const QString& detail) const;

    RecordLocation m_location;
    QString m_connectionName;
};

}  // namespace pelora
