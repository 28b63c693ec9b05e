#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "record/database.h"
#include "record/record.h"

namespace pelora {

/// A value as a row stores it: unknown text is empty text, never NULL.
[[nodiscard]] inline QVariant storedText(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

struct BoundSql;
struct SearchPlace;

/// The private half of a Record: its connection, what it knows of the tables, and the
/// unrecorded completions. Tests reach it through get().
class RecordPrivate {
public:
    RecordPrivate(const RecordLocation& location, Workstation workstation);

    [[nodiscard]] static RecordPrivate& get(Record& record) { return *record.d; }

    [[nodiscard]] const RecordLocation& location() const { return m_database->location(); }

    /// Commits the row of a Set about to be sent, without asking for an earlier write of its
    /// MMSI, and returns its id: tests make rows of any kind with it.
    [[nodiscard]] qint64 beginSet(const SetIntent& intent);

    /// A Set's unrecorded completion, with the time since the Set ended and
    /// the key of the run that began its row.
    struct Completion {
        qint64 row;
        SetOutcome outcome;
        QString error;
        QElapsedTimer sinceEnd;
        QByteArray runKey;
    };
    [[nodiscard]] Completion completionOf(qint64 row, SetOutcome outcome,
                                          const QString& error) const;

    /// Makes sure the record is open and its tables current, then tries the unrecorded
    /// completions again.
    void ensureOpen(RecordOpening opening = RecordOpening::MayCreate);
    /// Makes sure of a working connection only, tables as they are; a new connection has its
    /// tables checked again by the next ensureOpen().
    void ensureConnected(RecordOpening opening = RecordOpening::MayCreate);
    /// Writes the unrecorded completions into their rows, until the record does not take one.
    void writeUnrecorded();
    /// Throws ServerNotVerified when the workshop requires a verified server of every bench
    /// and this connection did not check the server's certificate and name.
    void refuseUnverifiedServer();
    qint64 insert(RecordEntry::Event event, const PortIdentity& port, const QString& mmsiBefore,
                  const QString& mmsiRequested, const QString& wc, const QString& ec,
                  const JobDetails& job);
    /// Writes @p completion into its row if that row is open and of the run that began it;
    /// returns the rows written, 0 or 1. @p sinceEndMs: how long ago the Set ended.
    int write(const Completion& completion, qint64 sinceEndMs);
    [[nodiscard]] std::optional<PriorWrite> findEarlierWrite(const QString& mmsi, qint64 newerThan);

    // Work orders, inside a transaction the caller holds or as one statement.
    [[nodiscard]] std::optional<WorkOrder> orderWithId(qint64 id);
    /// The newest order of @p mmsi that is not cancelled.
    [[nodiscard]] std::optional<WorkOrder> liveOrderOf(const QString& mmsi);
    /// Claims the first order that may be claimed on a file, as the server's claim_order does;
    /// inside the caller's write lock.
    [[nodiscard]] std::optional<qint64> claimOnFile();
    /// Renews this run's claim of @p order; false when it is no longer this run's.
    [[nodiscard]] bool renewClaim(qint64 order);
    /// Completes an order waiting for a check with this run's confirmed Set @p confirmedRow.
    [[nodiscard]] bool completeCheckedOrder(qint64 order, qint64 confirmedRow);
    /// The record's clock: the server's, or this machine's for a file.
    [[nodiscard]] QDateTime now();
    /// Whether the file's index of the three-letter pieces of vessels and call signs finds
    /// the rows that hold @p text sooner than reading the rows newest first; asked of the
    /// file once for each text.
    [[nodiscard]] bool indexServes(const QString& text);
    /// forEachEntry() on a server: page after page, each its own statement.
    void forEachPage(const RecordFilter& filter,
                     const std::function<void(const RecordEntry&)>& each);
    /// The rows of historyPage(), handed to @p each.
    void forEachRowOfPage(const RecordFilter& filter, std::optional<qint64> after, int count,
                          const std::function<void(const RecordEntry&)>& each);
    void forEachRow(const BoundSql& select, Database::Rows rows,
                    const std::function<void(const RecordEntry&)>& each);
    /// Where this record's searches run.
    [[nodiscard]] SearchPlace searchPlace();
    [[nodiscard]] RecordEntry::Status openSetStatus(const RecordEntry& entry,
                                                    const QDateTime& now) const;

    std::unique_ptr<Database> m_database;
    Workstation m_workstation;
    bool m_schemaChecked = false;
    /// Whether the record's file has the index that finds vessels and call signs by part of
    /// their text; asked with the schema, on each new connection.
    bool m_textIndexed = false;
    /// indexServes() for the texts searched lately, of this connection.
    QHash<QString, bool> m_indexServes;
    static constexpr qsizetype kDecidedTexts = 64;
    QList<Completion> m_unrecorded;
};

}  // namespace pelora
