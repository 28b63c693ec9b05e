#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

#include "record/record_entry.h"

namespace pelora {

/// Where a work order stands: open until a bench's run claims it, in progress while that run
/// programs a radio with it, done once a Set confirmed by the read-back wrote it, or cancelled
/// by the workshop before that. An order whose MMSI may be in a radio that did not confirm it
/// waits for a person (check): no run claims it until someone reopens or cancels it.
enum class OrderState { Open, InProgress, Check, Done, Cancelled };

/// Why an order waits for a person.
enum class CheckReason {
    None,
    /// A Set of the order may have written it (its writes went out, the read-back did not
    /// confirm them, or its run ended before saying): the Set's row says which radio.
    Unconfirmed,
    /// The record holds another Set of the order's MMSI that confirmed, or may have written,
    /// it: the order's row.
    WrittenBefore,
    /// Every radio would refuse it: the record requires what the order lacks (subject: the
    /// requirements' codes).
    Refused,
    /// A later order of the same MMSI, found when the record began to forbid them (subject:
    /// the first order's id).
    Duplicate,
};

/// One radio's job from a fleet's list: the MMSI to write and the job of its Set.
struct WorkOrder {
    qint64 id = 0;
    QString mmsi;
    /// The job as imported; the technician is whoever programs the radio, never imported.
    JobDetails job;
    OrderState state = OrderState::Open;
    /// Done: the row of the Set that wrote it. Open: the row of the last Set that did not
    /// write it, whose outcome says why; none before the first try. Check: the Set the check
    /// is about, if one.
    std::optional<qint64> setRow;
    /// For Check: why, and what the reason names besides the row.
    CheckReason checkReason = CheckReason::None;
    QString checkSubject;
    /// In progress: the host of the run that holds it, and since when (UTC).
    QString claimedHost;
    QDateTime claimedAt;
    /// Who last reopened it after a check, and when (UTC); empty when nobody did.
    QString reopenedBy;
    QDateTime reopenedAt;
    /// The newest Set of its MMSI that the person who reopened it vouched for: that no radio
    /// holds the number from it, or from any Set before it. Only a later Set holds it again.
    std::optional<qint64> clearedThrough;
};

/// How far a fleet's list has come; cancelled orders count in none of these.
struct OrderCounts {
    int total = 0;
    int open = 0;
    int inProgress = 0;
    int check = 0;
    int done = 0;
};

/// What cancelling an order did.
enum class OrderCancel {
    Cancelled,
    NoSuchOrder,
    NotOpen,     ///< done or cancelled already
    InProgress,  ///< a bench programs a radio with it now: the order says which
};

/// What reopening an order did.
enum class OrderReopen {
    Reopened,
    NoSuchOrder,
    NotChecked,  ///< only an order waiting for a person is reopened
    Duplicate,   ///< another live order has its MMSI: the order says which
};

/// An order's MMSI that the record already knows, found while adding orders: the order's
/// index in the list added, and the Set or the order that holds the MMSI.
struct OrderConflict {
    qsizetype index = 0;
    std::optional<PriorWrite> written;
    std::optional<WorkOrder> ordered;
};

/// The words the record keeps states under: "open", "in progress", "check", "done",
/// "cancelled".
[[nodiscard]] QString orderStateCode(OrderState state);
[[nodiscard]] OrderState orderStateFromCode(const QString& code);
/// The words the record keeps check reasons under: "", "unconfirmed", "written before",
/// "refused", "duplicate".
[[nodiscard]] QString checkReasonCode(CheckReason reason);
[[nodiscard]] CheckReason checkReasonFromCode(const QString& code);

}  // namespace pelora
