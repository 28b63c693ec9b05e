#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "record/record_entry.h"
#include "record/record_error.h"
#include "record/record_location.h"
#include "record/work_order.h"
#include "record/workstation.h"
#include "session/order_import.h"

namespace pelora {

class Record;
class RecordThread;

/// A row of the record looked up for its certificate or label, or why it could not be.
struct CertificateRow {
    enum class Outcome {
        Found,         ///< entry holds the row
        NoSuchRow,     ///< the record has no such row: its file may have been replaced
        RecordFailed,  ///< the record could not be read
    };
    Outcome outcome = Outcome::RecordFailed;
    std::optional<RecordEntry> entry;  ///< for Found
    QString problem;                   ///< otherwise: what the operator is told
    std::optional<RecordError> error;  ///< for RecordFailed: how the record failed
};

/// The program's one record, opened, used and closed on a thread of its own: the session
/// enters its connects and Sets in it, and the front ends read from it what they show. Every
/// routine here waits for its work on that thread, after the work handed over before it, and
/// throws RecordError when the record fails.
class SessionRecord {
public:
    /// The record at @p location on a thread of its own, written as @p workstation, or none when
    /// it is off. Nothing is opened yet.
    [[nodiscard]] static std::unique_ptr<SessionRecord> open(
        const RecordLocation& location, Workstation workstation = Workstation::current());
    /// Lets the work handed over finish and closes the record.
    ~SessionRecord();
    SessionRecord(const SessionRecord&) = delete;
    SessionRecord& operator=(const SessionRecord&) = delete;

    [[nodiscard]] const RecordLocation& location() const { return m_location; }
    /// For a server, how the connection to it is protected (connecting first); empty for a
    /// file, or when libpq cannot say.
    [[nodiscard]] std::optional<ConnectionSecurity> connectionSecurity();
    /// What the workshop requires of every Set on the benches that share the record.
    [[nodiscard]] QList<JobRequirement> requiredDetails();
    /// Replaces what the workshop requires; an empty list requires nothing.
    void requireDetails(const QList<JobRequirement>& required);
    /// On a server: the group role whose members are the benches, as its owner gave it; none
    /// while every role that may connect is a bench, or for a file.
    [[nodiscard]] std::optional<QString> benchRole();
    /// On a server, as its owner: makes the members of the group role @p role the benches,
    /// and no other role.
    void setBenchRole(const QString& role);

    /// Up to @p count rows that pass @p filter, newest first: the first ones, or those that
    /// follow the row @p after. The record view reads its rows a page at a time this way.
    [[nodiscard]] QList<RecordEntry> page(const RecordFilter& filter, std::optional<qint64> after,
                                          int count);
    /// Hands @p each the rows that pass @p filter, newest first, one at a time as they are
    /// read, so that a record of any size takes the memory of one row. @p each runs on the
    /// record's thread while the caller waits. When reading fails this throws, after the rows
    /// read before.
    void forEachEntry(const RecordFilter& filter,
                      const std::function<void(const RecordEntry&)>& each);
    /// The row @p row, for its certificate or label; throws nothing.
    [[nodiscard]] CertificateRow certificateRow(qint64 row);

    /// Every work order: the open ones first, then those in progress, done and cancelled.
    [[nodiscard]] QList<WorkOrder> orders();
    [[nodiscard]] OrderCounts orderCounts();
    [[nodiscard]] std::optional<WorkOrder> order(qint64 id);
    /// Whether this login may cancel and reopen orders: the record's owner (on a file, whoever
    /// may write it). False when the record cannot say.
    [[nodiscard]] bool mayManageOrders();
    OrderCancel cancelOrder(qint64 id);
    /// Opens an order waiting for a check again, once a person said its radio does not hold
    /// the MMSI.
    OrderReopen reopenOrder(qint64 id);
    /// Reads and checks the order file @p bytes as importOrderFile() does and adds its orders
    /// only when no line has a problem.
    [[nodiscard]] OrderFile importOrders(const QByteArray& bytes);

private:
    // The session writes the radio's events, and a run through the orders claims and
    // completes them, with work of their own on the record's thread (session_record_p.h).
    friend class Session;
    friend class OrderRun;
    friend class ClaimKeeper;

    explicit SessionRecord(std::unique_ptr<Record> record);
    /// Hands @p work, a function of the Record, to the record's thread and returns at once.
    template <typename Work>
    auto post(Work work);
    /// Hands @p work over and waits for it: its result, or what it threw.
    template <typename Work>
    auto call(Work work);

    const RecordLocation m_location;
    std::unique_ptr<RecordThread> m_thread;
};

}  // namespace pelora
