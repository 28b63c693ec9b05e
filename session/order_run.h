#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

#include "record/record_error.h"
#include "record/work_order.h"
#include "session/session.h"

/// @file
/// A bench's run through the work orders, radio after radio: it waits for a radio, reads it,
/// claims the next order for a blank one and sets it as any Set, then waits for the radio to
/// go. An order whose MMSI may be in a radio is never handed on by the run: it is done, or it
/// waits for a person (check). The front ends only show what it tells them and answer the
/// Set's questions.

namespace pelora {

/// What the run tells its front end, as it happens.
struct OrderRunEvent {
    enum class Kind {
        Waiting,          ///< waiting for a radio on portName
        WaitingOnOthers,  ///< waiting, the orders left all in progress on other runs: counts
        PortMissing,      ///< the port is not there (the adapter unplugged): reason; waited for
        RadioFound,       ///< a radio answers; mmsi is what it holds, empty for none
        OrderClaimed,     ///< order claimed for the blank radio: position of total
        OrderDone,        ///< the Set confirmed the order: set (row in set.recordRow)
        OrderOpenAgain,   ///< the Set did not write the order: set says how it ended
        OrderToCheck,     ///< the order waits for a person: order (its reason), set says how
                          ///< the Set ended; written or not, the radio gets no other order
                          ///< unless nothing was written, then the next order is tried
        OrderLost,        ///< the order's claim was lost before the first write: nothing
                          ///< written; the next order is tried
        ConfirmedLater,   ///< a radio of an order to check shows that its Set's writes all
                          ///< took: the order is done by a new row (row)
        CheckLeftAlone,   ///< a radio holds the MMSI of an order to check, not as its Set
                          ///< wrote it: nothing written, the order still waits for a person
        AlreadyDone,      ///< the radio holds the MMSI of order, done: nothing written
        OtherMmsi,        ///< the radio holds mmsi, which no order done has: nothing written
        NothingToClaim,   ///< a blank radio, no order open but some in progress: nothing written
        DisconnectRadio,  ///< waiting for the radio to go
        RadioGone,        ///< the radio stopped answering, or another one answers
    };
    Kind kind = Kind::Waiting;
    QString portName = {};
    QString mmsi = {};
    QString reason = {};
    std::optional<WorkOrder> order = {};
    int position = 0;
    int total = 0;
    std::optional<SetResult> set = {};
    /// For WaitingOnOthers, the outcomes and NothingToClaim: the orders as they stand now.
    OrderCounts counts = {};
    /// For ConfirmedLater: the new row.
    qint64 row = 0;
    /// For OrderDone: set when the record did not take the order's completion (the radio
    /// holds the number all the same; the record completes the order once its claim ages).
    std::optional<RecordError> notCompleted = {};
    /// For RadioFound, OrderClaimed, OrderDone and OrderOpenAgain: the time since the radio
    /// first answered on the port.
    qint64 radioMs = 0;
};

/// How a run ended.
struct OrderRunEnd {
    enum class Kind {
        NoOrderLeft,   ///< no order is left open or in progress
        Stopped,       ///< stop() between radios, or a Set ended by it
        RecordFailed,  ///< the record could not be read or written: see recordError
    };
    Kind kind = Kind::NoOrderLeft;
    std::optional<RecordError> recordError;
    /// The orders as they stand at the end, as far as the record could say.
    OrderCounts counts;
};

/// Answers the questions of a run's Sets: the confirmations as for any Set, and the MMSI
/// typed again for each radio where the workshop requires it.
class OrderQuestions {
public:
    virtual ~OrderQuestions() = default;
    /// True to go on; false ends the Set with nothing sent.
    [[nodiscard]] virtual bool confirm(const Question& question) = 0;
    /// The MMSI typed again from the licence; none ends the Set with nothing sent.
    [[nodiscard]] virtual std::optional<QString> retypedMmsi() = 0;
};

class OrderRun {
public:
    using Tell = std::function<void(const OrderRunEvent&)>;

    /// A run on @p portName through @p session, through the orders of the record the session
    /// enters its Sets in, which it must have; @p tell hears what happens.
    OrderRun(Session& session, QString portName, Tell tell);

    /// Runs until no order is left open or in progress on any run, stop() is called, or the
    /// record fails; @p questions answers the questions of each Set.
    OrderRunEnd run(OrderQuestions& questions);
    /// Ends the run: at once between radios, once its writes are out during a Set.
    void stop();

private:
    enum class Found { Radio, Stopped };
    [[nodiscard]] Found waitForRadio();
    /// Reads the record's orders: none left open or in progress ends the run.
    [[nodiscard]] bool anyOrderLeft();
    /// The waiting line for the orders as last read.
    [[nodiscard]] OrderRunEvent waitingEvent() const;
    void handleRadio(OrderQuestions& questions);
    /// A blank radio: claims orders for it until one is set or none is left.
    void claimAndSet(OrderQuestions& questions);
    /// A radio that holds @p held: left alone, or the order to check whose Set it shows took.
    void lookAtProgrammedRadio(const QString& held);
    /// Completes @p order, waiting for a check, when the radio shows its Set's writes; true
    /// when it did.
    [[nodiscard]] bool confirmLater(const WorkOrder& order);
    /// Sets @p order into the radio; false when nothing was written and the radio may take
    /// the next order.
    [[nodiscard]] bool setOrder(const WorkOrder& order, OrderQuestions& questions);
    /// Where the Set @p result leaves @p order; returns the order as it now stands.
    [[nodiscard]] WorkOrder settle(const WorkOrder& order, const SetResult& result);
    void waitForRadioToGo();
    [[nodiscard]] bool stillThere(const QString& mmsiLeft);
    /// Whether the counts last read leave no order open or in progress.
    [[nodiscard]] bool noOrderLeft() const;
    /// Waits @p ms, or less when stopped.
    void pause(int ms);
    void tell(OrderRunEvent event);
    /// Runs @p work, a function of the Record, on the session's record and waits for it.
    template <typename Work>
    auto withRecord(Work work);

    Session& m_session;
    QString m_portName;
    Tell m_tell;
    bool m_stopped = false;
    OrderCounts m_counts;
    QPointer<QEventLoop> m_pause;
    QElapsedTimer m_sinceFound;
};

}  // namespace pelora
