#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

#include "record/record_entry.h"

class QSqlQuery;
class QSqlRecord;
class QVariant;

/// @file
/// The columns of the events table that a RecordEntry is read from, and reading them: each
/// column by its name, found once for the rows of a statement.

namespace pelora {

/// Every column of a RecordEntry, in the order a SELECT names them.
[[nodiscard]] const QStringList& entryColumns();
/// @p columns as a SELECT names them: "id, event, ...".
[[nodiscard]] QString columnList(const QStringList& columns);

/// Reads the rows of one statement into RecordEntries: the columns of a RecordEntry that the
/// statement selects, by name, and leaves the others as a RecordEntry starts. A Set's row
/// without an outcome reads as in progress, as far as the row can tell.
class EntryReader {
public:
    /// For the rows of a statement whose columns are @p columns (QSqlQuery::record()).
    explicit EntryReader(const QSqlRecord& columns);

    [[nodiscard]] RecordEntry entryFrom(const QSqlQuery& row) const;

private:
    using Read = void (*)(RecordEntry&, const QVariant&);
    /// The position of each column in the statement's rows, and how its value is read.
    QList<std::pair<int, Read>> m_columns;
};

/// The time of utcText(), or an invalid one for empty text.
[[nodiscard]] QDateTime fromUtcText(const QString& text);

}  // namespace pelora
