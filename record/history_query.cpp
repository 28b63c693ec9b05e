#include "record/history_query.h"

#include <QRegularExpression>
#include <QStringList>

#include "record/entry_columns.h"

namespace pelora {

namespace {

// A LIKE pattern for the rows whose text contains @p text, taken as plain text.
QString containsPattern(QString text) {
    text.replace(u'\\', QLatin1String("\\\\"));
    text.replace(u'%', QLatin1String("\\%"));
    text.replace(u'_', QLatin1String("\\_"));
    return u'%' + text + u'%';
}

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
BoundSql mmsiBeginsWith(const QString& digits) {
    if (!isDigits(digits)) {
        return {QStringLiteral("1 = 0"), {}};
    }
    const std::optional<QString> end = endOfPrefix(digits);
    BoundSql condition;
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

// A full-text query for the rows holding @p text as it stands, spaces and all: one phrase,
// its quotes doubled.
QString phraseOf(QString text) {
    text.replace(u'"', QLatin1String("\"\""));
    return u'"' + text + u'"';
}

// The rows whose vessel or call sign contains @p text in any case: SQLite's LIKE ignores the
// case of ASCII letters (as its lower() alone knows them), PostgreSQL's ILIKE that of all.
// A server's trigram indexes serve ILIKE as it stands. A file's full-text table finds the
// rows that hold each three-letter piece of the text, ignoring the case of every letter and
// taking no escapes, and LIKE keeps those that contain the text itself: the same rows as LIKE
// alone, without reading the others.
BoundSql vesselContains(const QString& text, const SearchPlace& place) {
    const QString like = place.server ? QStringLiteral("ILIKE") : QStringLiteral("LIKE");
    const BoundSql contains{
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

BoundSql either(const BoundSql& first, const BoundSql& second) {
    return {QStringLiteral("(%1 OR %2)").arg(first.sql, second.sql), first.values + second.values};
}

// The rows older than @p after, or as old with a lower id: the first half alone is a range
// of the time's index.
BoundSql olderThan(qint64 after) {
    const QString itsTime = QStringLiteral("(SELECT recorded_at FROM events WHERE id = ?)");
    return {QStringLiteral("recorded_at <= %1 AND (recorded_at < %1 OR id < ?)").arg(itsTime),
            {after, after, after}};
}

// The conditions of @p filter, and the page's after it, as a WHERE clause; empty for none.
BoundSql whereOf(const RecordFilter& filter, const SearchPlace& place,
                 std::optional<qint64> after) {
    QList<BoundSql> conditions;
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
        const BoundSql contains = vesselContains(filter.text, place);
        conditions.append(isDigits(filter.text) ? either(mmsiBeginsWith(filter.text), contains)
                                                : contains);
    }
    if (after) {
        conditions.append(olderThan(*after));
    }
    if (conditions.isEmpty()) {
        return {};
    }
    BoundSql where;
    QStringList parts;
    for (const BoundSql& condition : conditions) {
        parts.append(condition.sql);
        where.values += condition.values;
    }
    where.sql = QLatin1String(" WHERE ") + parts.join(QLatin1String(" AND "));
    return where;
}

QString selectEntries() {
    return QStringLiteral("SELECT %1 FROM events").arg(columnList(entryColumns()));
}

}  // namespace

BoundSql historySelect(const RecordFilter& filter, const SearchPlace& place,
                       std::optional<qint64> after, std::optional<int> count) {
    BoundSql select = whereOf(filter, place, after);
    // The rows newest first; the index on the time gives them in this order.
    select.sql =
        selectEntries() + select.sql + QLatin1String(" ORDER BY recorded_at DESC, id DESC");
    if (count) {
        select.sql += QStringLiteral(" LIMIT %1").arg(*count);
    }
    return select;
}

BoundSql entrySelect(qint64 id) {
    return {selectEntries() + QLatin1String(" WHERE id = ?"), {id}};
}

BoundSql textIndexCount(const QString& text) {
    return {QStringLiteral("SELECT count(*) FROM (SELECT rowid FROM events_text "
                           "WHERE events_text MATCH ? LIMIT ?)"),
            {phraseOf(text), kManyRows}};
}

}  // namespace pelora
