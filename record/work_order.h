#pragma once

#include <QString>
#include <optional>

#include "record/record_entry.h"

namespace pelora {

/// Where a work order stands: open until a bench's run claims it, in progress while that run
/// programs a radio with it, done once a Set confirmed by the read-back wrote it, or cancelled
/// by the workshop before that.
enum class OrderState { Open, InProgress, Done, Cancelled };

/// One radio's job from a fleet's list: the MMSI to write and the job of its Set.
struct WorkOrder {
    qint64 id = 0;
    QString mmsi;
    /// The job as imported; the technician is whoever programs the radio, never imported.
    JobDetails job;
    OrderState state = OrderState::Open;
    /// Done: the row of the Set that wrote it. Open: the row of the last Set that did not
    /// confirm it, whose outcome says why; none before the first try.
    std::optional<qint64> setRow;
};

/// How far a fleet's list has come; cancelled orders count in none of these.
struct OrderCounts {
    int total = 0;
    int open = 0;
    int inProgress = 0;
    int done = 0;
};

/// What cancelling an order did.
enum class OrderCancel { Cancelled, NoSuchOrder, NotOpen };

/// The words the record keeps states under: "open", "in progress", "done", "cancelled".
[[nodiscard]] QString orderStateCode(OrderState state);
[[nodiscard]] OrderState orderStateFromCode(const QString& code);

}  // namespace pelora
