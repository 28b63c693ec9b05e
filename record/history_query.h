#pragma once

#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

#include "record/record_entry.h"

/// @file
/// The statements that read the record's history: which rows pass a filter, newest first,
/// whole or a page at a time. They select entryColumns(), for an EntryReader.

namespace pelora {

/// A statement or a part of one, with the values of its ? in order.
struct BoundSql {
    QString sql;
    QVariantList values;
};

/// Where a search runs: on a server or a file, and for a file whether its index of the
/// three-letter pieces of vessels and call signs is to find the rows that hold a text.
struct SearchPlace {
    bool server = false;
    std::function<bool(const QString& text)> indexServes;
};

/// The rows that pass @p filter at @p place, newest first: all of them, or up to @p count
/// that follow the row @p after in that order.
[[nodiscard]] BoundSql historySelect(const RecordFilter& filter, const SearchPlace& place,
                                     std::optional<qint64> after = std::nullopt,
                                     std::optional<int> count = std::nullopt);
/// The row @p id.
[[nodiscard]] BoundSql entrySelect(qint64 id);

/// A text that this many rows or more may hold is searched by reading the rows newest first,
/// which soon fill a page; through the index, every row that holds it would be read.
constexpr int kManyRows = 10000;
/// How many rows of a file's text index hold @p text, counted up to kManyRows.
[[nodiscard]] BoundSql textIndexCount(const QString& text);

}  // namespace pelora
