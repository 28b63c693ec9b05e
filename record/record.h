#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "record/record_entry.h"
#include "record/record_error.h"
#include "record/record_location.h"
#include "record/unrecorded_outcomes.h"
#include "record/work_order.h"
#include "record/workstation.h"

namespace pelora {

class RecordPrivate;

/// How a record's tables stand and what this login may do with them, as a check-up sees them.
struct RecordStanding {
    /// Whether there is a record there yet: a file not made yet is made by its first row.
    bool exists = true;
    /// The version of its tables as stored; 0 while it has none.
    int schemaVersion = 0;
    /// A bench's right: to add rows.
    bool mayAddRows = false;
    /// The owner's right besides: to make the tables and bring them up to date.
    bool mayMigrate = false;
    /// On a server, the login as the server knows it; empty for a file.
    QString login;
};

/// The record of every radio read and programmed: one row an event, never changed except to
/// complete a Set's row. Every call reaches the database on its own, so a record that cannot
/// be reached now may be written later; every call throws RecordError when it fails.
///
/// A Set's row is committed before the first byte of the write goes out and completed after
/// the read-back. A row left open is "in progress" while it is younger than ten minutes and,
/// when it was written on this host, its program still runs; otherwise it is "interrupted":
/// the program died between the write and the end of the read-back. On a server the times are
/// the server's, whatever the benches' clocks say.
///
/// A completion the record does not take (a full disk, a server gone) stays unrecorded: it is
/// kept and tried again
/// at every later use of the record and when the Record is destroyed.
class Record {
public:
    /// The record at @p location, or none when it is off. Nothing is opened yet.
    [[nodiscard]] static std::unique_ptr<Record> open(const RecordLocation& location,
                                                      Workstation workstation = Workstation::current());
    ~Record();
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;

    [[nodiscard]] const RecordLocation& location() const;
    /// Loads the library of the database driver of a record at @p location now, on the
    /// calling thread; opening that record would otherwise load it on the thread that opens
    /// it. Nothing for a record that is off.
    static void loadDriver(const RecordLocation& location);
    /// For a server, how the connection to it is protected (opening it first); empty for a
    /// file, or when libpq cannot say.
    [[nodiscard]] std::optional<ConnectionSecurity> connectionSecurity();
    /// For a server, its clock now, which the rows' times come from (opening it first); empty
    /// for a file. Throws RecordError.
    [[nodiscard]] std::optional<QDateTime> serverTime();
    /// How the record's tables stand and what this login may do with them, looked at without
    /// making or migrating anything (connecting first). Throws RecordError.
    [[nodiscard]] RecordStanding standing();

    /// Opens the connection and checks the tables now, so that the first row costs only its
    /// own statement; a record file not made yet is left to the first row. Throws
    /// RecordError; the next call tries again.
    void prepare();

    /// A connect that reached CP mode.
    void addConnect(const ConnectEvent& event);
    /// How beginSetUnlessWritten ended: the row committed, or a write not asked about.
    struct SetBegun {
        qint64 row = 0;
        std::optional<PriorWrite> unseenWrite;
        /// The claim of the Set's work order is no longer this run's.
        bool claimLost = false;
        /// Whether the row went to a server over a connection that is not encrypted.
        bool inPlainText = false;
    };
    /// Commits the row of a Set about to be sent, unless the record holds a Set of the same
    /// MMSI that may have put it into a radio and is newer than the row @p seenRow (0: none was
    /// asked about): then nothing is committed and that write is returned. The look-up and the
    /// row are one transaction that no other bench writes in meanwhile, so that of two benches
    /// writing one MMSI at the same moment the second sees the first. For the Set of a work
    /// order, the same transaction renews this run's claim of @p order first, and commits
    /// nothing when the claim is lost. When this throws, the Set must send nothing; a row that
    /// was committed all the same is completed as not started.
    [[nodiscard]] SetBegun beginSetUnlessWritten(const SetIntent& intent, qint64 seenRow,
                                                 std::optional<qint64> order = std::nullopt);

    /// Completes the open Set row @p setId of this run; @p error says what went wrong for
    /// Failed. When the record does not take it, it is kept to be tried again and this throws.
    void completeSet(qint64 setId, SetOutcome outcome, const QString& error = {});
    /// Tries again the unrecorded completions, those the record did not take; true when none
    /// is left.
    bool retryUnrecorded();
    /// The Set rows whose completion is unrecorded.
    [[nodiscard]] QList<qint64> unrecordedRows() const;
    /// Hands over the unrecorded completions, to be kept past this run; the record forgets
    /// them.
    [[nodiscard]] QList<UnrecordedOutcome> takeUnrecorded();
    /// Enters @p outcome, kept by an earlier run on this machine, into its row. True when the
    /// row holds an outcome now (this one, or one entered before); throws RecordError when
    /// the record cannot be reached.
    bool enterEarlierOutcome(const UnrecordedOutcome& outcome);

    /// The Set of @p mmsi, on any bench that shares the record, that may have put it into a
    /// radio and whose row is newer than @p newerThan: the newest confirmed one, else the
    /// newest one.
    [[nodiscard]] std::optional<PriorWrite> earlierWriteOf(const QString& mmsi,
                                                           qint64 newerThan = 0);
    /// The rows that pass @p filter, newest first, all at once: for a few rows. Reading never
    /// makes a record: a file that is not there is a RecordError (NoRecord), here and in
    /// forEachEntry(), historyPage() and entry().
    [[nodiscard]] QList<RecordEntry> history(const RecordFilter& filter = {});
    /// Hands @p each the rows that pass @p filter, newest first, one at a time as they are
    /// read, so that a record of any size takes the memory of one row. When reading fails
    /// this throws, after the rows read before.
    void forEachEntry(const RecordFilter& filter,
                      const std::function<void(const RecordEntry&)>& each);
    /// Up to @p count rows that pass @p filter, newest first: the first ones, or those that
    /// follow the row @p after in that order. A view fetches the rows it shows this way.
    [[nodiscard]] QList<RecordEntry> historyPage(const RecordFilter& filter,
                                                 std::optional<qint64> after, int count);
    // The row @p id, if there is one.
    [[nodiscard]] std::optional<RecordEntry> entry(qint64 id);

    // What the workshop requires of every Set on the benches that share this record, in the
    // order of JobRequirement; none in a new record.
    [[nodiscard]] QList<JobRequirement> requiredDetails();
    // Replaces what the workshop requires; an empty list requires nothing.
    void requireDetails(const QList<JobRequirement>& required);

    // Work orders. On a server, adding, cancelling and reopening them is the owner's; a bench
    // claims, renews, gives back, holds for a person and completes them through the owner's
    // functions. An order whose MMSI may be in a radio is never handed on by itself: it is
    // done, or it waits for a person (check).
    /// A claim not renewed for this long is looked at again: its run ended without finishing
    /// the order. On a server the owner's function keeps its own, the same.
    static constexpr qint64 kClaimAgeMs = 10 * 60 * 1000;
    /// Adds @p orders as open orders, all in one transaction, in their order, unless the record
    /// holds a Set or a live order of one of their MMSIs: then nothing is added and those are
    /// returned. The check is inside the transaction that adds them.
    [[nodiscard]] QList<OrderConflict> addOrders(const QList<WorkOrder>& orders);
    /// Every order: the open ones first, then those in progress, to check, done and cancelled,
    /// each in the order they were added.
    [[nodiscard]] QList<WorkOrder> orders();
    [[nodiscard]] std::optional<WorkOrder> order(qint64 id);
    /// The newest order of @p mmsi that is not cancelled, if there is one.
    [[nodiscard]] std::optional<WorkOrder> orderOf(const QString& mmsi);
    [[nodiscard]] OrderCounts orderCounts();
    /// Where @p order stands in the list, from 1, cancelled orders not counted.
    [[nodiscard]] int orderPosition(qint64 order);
    /// Claims for this run the first order that may be claimed, skipping those another bench
    /// is claiming; none when there is none. Each is looked at first: an open order whose MMSI
    /// a Set confirmed or may have written, and an order whose claim aged out after a Set that
    /// may have written it, wait for a person; one whose run confirmed it is done.
    [[nodiscard]] std::optional<WorkOrder> claimOrder();
    /// Renews this run's claim of @p order; false when it is no longer this run's.
    bool renewClaim(qint64 order);
    /// Gives an order this run claimed back, open again: nothing was written, or @p attemptRow,
    /// this run's Set of it, left the radio blank or never began writing. False, and nothing
    /// changed, otherwise.
    bool releaseOrder(qint64 order, std::optional<qint64> attemptRow);
    /// Hands an order this run claimed to a person (check) for @p reason: Unconfirmed,
    /// WrittenBefore or Refused; @p aboutRow is a Set of its MMSI the check is about, if one.
    /// False, and nothing changed, when the order is no longer this run's.
    bool holdOrder(qint64 order, CheckReason reason, std::optional<qint64> aboutRow,
                   const QString& subject = {});
    /// Marks an order this run claimed as done by the Set of row @p setRow, which must be a
    /// Set of this run that the read-back confirmed with the order's MMSI.
    void completeOrder(qint64 order, qint64 setRow);
    /// Completes an order waiting for a check of a Set that did not confirm it, once a radio
    /// shows that Set's writes all took: a new confirmed Set row of this run, @p found, whose
    /// outcome says @p note, and the order done by it, in one transaction. Returns the row.
    qint64 confirmCheckedOrder(qint64 order, const SetIntent& found, const QString& note);
    /// Cancels an open order, or one waiting for a check.
    OrderCancel cancelOrder(qint64 order);
    /// Opens an order waiting for a check again, for any radio, once a person has said that
    /// the radio of its check does not hold the MMSI; the record keeps who and when.
    OrderReopen reopenOrder(qint64 order);

    /// On a server: the group role whose members are the benches, as the owner gave it; none
    /// while every role that may connect is a bench, or for a file.
    [[nodiscard]] std::optional<QString> benchRole();
    /// On a server, as its owner: makes the members of the group role @p role the benches,
    /// and no other role. Throws RecordError (Other for a file, or a role the server lacks).
    void setBenchRole(const QString& role);

private:
    friend class RecordPrivate;
    Record(const RecordLocation& location, Workstation workstation);

    std::unique_ptr<RecordPrivate> d;
};

}  // namespace pelora
