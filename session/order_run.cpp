#include "session/order_run.h"

#include <QScopedValueRollback>
#include <QTimer>

#include "record/this_machine.h"
#include "session/claim_keeper.h"
#include "session/session_messages.h"
#include "session/session_record_p.h"

namespace pelora {

namespace {

// A Set's questions for an order: its job is the order's, done by this bench's user.
class JobOfOrder : public SetQuestions {
public:
    JobOfOrder(OrderQuestions& asked, const WorkOrder& order) : m_asked(asked), m_job(order.job) {
        m_job.technician = technicianName();
    }

    bool confirm(const Question& question) override { return m_asked.confirm(question); }

    std::optional<JobAnswer> askJob(const JobRequest& request) override {
        if (!request.isRequired(JobRequirement::Retype)) {
            return JobAnswer{m_job, std::nullopt};
        }
        const std::optional<QString> again = m_asked.retypedMmsi();
        if (!again) {
            return std::nullopt;
        }
        return JobAnswer{m_job, again};
    }

private:
    OrderQuestions& m_asked;
    JobDetails m_job;
};

// Whether the Set's writes may have put the MMSI into the radio: they went out (its row was
// committed before the first) and the read-back did not show the field still blank.
bool mayHaveWritten(const SetResult& result) {
    switch (result.outcome) {
        case SetResult::Outcome::NotConfirmed:
            return true;
        case SetResult::Outcome::Failed:
            return result.recordRow.has_value();
        case SetResult::Outcome::Confirmed:
        case SetResult::Outcome::NotWritten:
        case SetResult::Outcome::Refused:
        case SetResult::Outcome::Declined:
        case SetResult::Outcome::DryRun:
            break;
    }
    return false;
}

// How often a port is asked for a radio, and a radio whether it is still there: a radio
// connected or removed is noticed within a second and a half.
constexpr int kPaceMs = 250;

}  // namespace

OrderRun::OrderRun(Session& session, QString portName, Tell tell)
    : m_session(session), m_portName(std::move(portName)), m_tell(std::move(tell)) {}

template <typename Work>
auto OrderRun::withRecord(Work work) {
    return m_session.record()->call(std::move(work));
}

void OrderRun::stop() {
    m_stopped = true;
    if (m_pause) {
        m_pause->quit();
    }
    m_session.stop();
}

void OrderRun::tell(OrderRunEvent event) {
    event.portName = m_portName;
    m_tell(event);
}

OrderRunEnd OrderRun::run(OrderQuestions& questions) {
    try {
        while (!m_stopped && anyOrderLeft()) {
            if (waitForRadio() == Found::Stopped) {
                break;
            }
            handleRadio(questions);
            if (m_stopped || noOrderLeft()) {
                break;
            }
            waitForRadioToGo();
        }
    } catch (const RecordError& error) {
        m_session.disconnectFromRadio();
        return {OrderRunEnd::Kind::RecordFailed, error, m_counts};
    }
    m_session.disconnectFromRadio();
    return {m_stopped ? OrderRunEnd::Kind::Stopped : OrderRunEnd::Kind::NoOrderLeft, {},
            m_counts};
}

bool OrderRun::anyOrderLeft() {
    // An order in progress on another run is not finished: its Set may fail, or its run die
    // and the claim be given back after its age, and then it is open again for this one.
    m_counts = m_session.record()->orderCounts();
    return !noOrderLeft();
}

bool OrderRun::noOrderLeft() const {
    return m_counts.open == 0 && m_counts.inProgress == 0;
}

OrderRunEvent OrderRun::waitingEvent() const {
    if (m_counts.open > 0) {
        return {OrderRunEvent::Kind::Waiting};
    }
    OrderRunEvent event{OrderRunEvent::Kind::WaitingOnOthers};
    event.counts = m_counts;
    return event;
}

OrderRun::Found OrderRun::waitForRadio() {
    // The line is said again when what it says changes, never each time the port is tried.
    const auto sameLine = [](const OrderRunEvent& one, const OrderRunEvent& other) {
        return one.kind == other.kind && one.counts.inProgress == other.counts.inProgress;
    };
    OrderRunEvent waiting = waitingEvent();
    tell(waiting);
    QString missingSaid;
    while (!m_stopped) {
        const ProbeResult probe = m_session.probe(m_portName);
        if (probe.outcome == ProbeResult::Outcome::Answers) {
            m_sinceFound.start();
            const ConnectResult connect = m_session.connectTo(m_portName);
            if (connect.outcome == ConnectResult::Outcome::Blank ||
                connect.outcome == ConnectResult::Outcome::HoldsMmsi) {
                return Found::Radio;
            }
        } else if (probe.outcome == ProbeResult::Outcome::Failed &&
                   probe.failure.kind == CommandFailure::Kind::PortFailed) {
            // Said once, until the port is back.
            const QString reason = messages::commandFailure(probe.failure);
            if (reason != missingSaid) {
                OrderRunEvent event{OrderRunEvent::Kind::PortMissing};
                event.reason = reason;
                tell(event);
                missingSaid = reason;
            }
        } else if (!missingSaid.isEmpty()) {
            missingSaid.clear();
            tell(waiting);
        }
        // Orders that other benches finished meanwhile end the wait too.
        if (m_stopped || !anyOrderLeft()) {
            break;
        }
        if (const OrderRunEvent now = waitingEvent(); !sameLine(now, waiting)) {
            waiting = now;
            if (missingSaid.isEmpty()) {
                tell(waiting);
            }
        }
        pause(kPaceMs);
    }
    return Found::Stopped;
}

void OrderRun::handleRadio(OrderQuestions& questions) {
    const QString held = m_session.storedMmsi();
    OrderRunEvent found{OrderRunEvent::Kind::RadioFound};
    found.mmsi = held;
    found.radioMs = m_sinceFound.elapsed();
    tell(found);
    if (held.isEmpty()) {
        claimAndSet(questions);
    } else {
        lookAtProgrammedRadio(held);
    }
}

void OrderRun::lookAtProgrammedRadio(const QString& held) {
    // Never written again: a radio of an order done came back, one of an order to check, or
    // one that is no order's.
    const std::optional<WorkOrder> order =
        withRecord([&held](Record& record) { return record.orderOf(held); });
    if (order && order->state == OrderState::Check && confirmLater(*order)) {
        return;
    }
    OrderRunEvent leftAlone{OrderRunEvent::Kind::OtherMmsi};
    if (order && order->state == OrderState::Done) {
        leftAlone.kind = OrderRunEvent::Kind::AlreadyDone;
    } else if (order && order->state == OrderState::Check) {
        leftAlone.kind = OrderRunEvent::Kind::CheckLeftAlone;
    }
    leftAlone.mmsi = held;
    leftAlone.order = order;
    tell(leftAlone);
}

bool OrderRun::confirmLater(const WorkOrder& order) {
    // Only a Set of the order whose read-back was lost: the radio must show every field as
    // that Set's row says it wrote them, read once more now.
    if (order.checkReason != CheckReason::Unconfirmed || !order.setRow) {
        return false;
    }
    const std::optional<RecordEntry> attempt =
        withRecord([row = *order.setRow](Record& record) { return record.entry(row); });
    if (!attempt || m_session.read().outcome != ReadResult::Outcome::Done) {
        return false;
    }
    const MmsiFields& fields = m_session.radioFields();
    const bool asWritten = m_session.storedMmsi() == order.mmsi &&
                           attempt->mmsiRequested == order.mmsi &&
                           QString::fromLatin1(fields.SMmsi_WC) == attempt->wc &&
                           (attempt->ec.isEmpty() || QString::fromLatin1(fields.SMmsi_EC) == attempt->ec);
    if (!asWritten) {
        return false;
    }
    JobDetails job = order.job;
    job.technician = technicianName();
    const SetIntent found{m_session.portIdentity(), attempt->mmsiBefore, order.mmsi,
                          attempt->wc,                attempt->ec,         job};
    const qint64 row = withRecord([&](Record& record) {
        return record.confirmCheckedOrder(order.id, found,
                                          messages::confirmedOnLaterRead(attempt->id));
    });
    OrderRunEvent confirmed{OrderRunEvent::Kind::ConfirmedLater};
    confirmed.order = order;
    confirmed.order->state = OrderState::Done;
    confirmed.order->setRow = row;
    confirmed.mmsi = order.mmsi;
    confirmed.row = row;
    confirmed.counts = m_session.record()->orderCounts();
    confirmed.radioMs = m_sinceFound.elapsed();
    tell(confirmed);
    return true;
}

void OrderRun::claimAndSet(OrderQuestions& questions) {
    // An order that every radio would refuse, or whose MMSI the record holds from another
    // Set, waits for a person, and this radio is offered the next one.
    for (;;) {
        const std::optional<WorkOrder> order =
            withRecord([](Record& record) { return record.claimOrder(); });
        if (!order) {
            // Other runs hold every order left: this radio stays blank and is waited for to
            // go, as any radio left alone; one of those orders may be open again for the next.
            if (anyOrderLeft()) {
                OrderRunEvent nothing{OrderRunEvent::Kind::NothingToClaim};
                nothing.counts = m_counts;
                tell(nothing);
            }
            return;
        }
        OrderRunEvent claimed{OrderRunEvent::Kind::OrderClaimed};
        claimed.order = order;
        claimed.mmsi = order->mmsi;
        claimed.position =
            withRecord([id = order->id](Record& record) { return record.orderPosition(id); });
        claimed.total = m_session.record()->orderCounts().total;
        claimed.radioMs = m_sinceFound.elapsed();
        tell(claimed);
        if (setOrder(*order, questions) || m_stopped || !m_session.isConnected() ||
            !m_session.storedMmsi().isEmpty()) {
            return;
        }
    }
}

bool OrderRun::setOrder(const WorkOrder& order, OrderQuestions& questions) {
    // The order's number was checked at its import, and is checked again as any other Set's;
    // whether the record holds a Set of it is for a person, not for this run, to weigh.
    JobOfOrder asked(questions, order);
    SetRules rules;
    rules.unallocatedMid = UnallocatedMidPolicy::Refuse;
    rules.sameMmsi = SameMmsiPolicy::Refuse;
    rules.order = order.id;
    rules.vouchedThrough = order.clearedThrough;
    SetResult result;
    {
        const ClaimKeeper keeping(*m_session.record(), order.id);
        result = m_session.set(order.mmsi, asked, rules);
    }
    if (result.outcome == SetResult::Outcome::Failed &&
        result.failure.kind == CommandFailure::Kind::Ended &&
        result.failure.endReason == SequenceEnded::Reason::Stopped) {
        m_stopped = true;
    }
    OrderRunEvent outcome{OrderRunEvent::Kind::OrderOpenAgain};
    outcome.mmsi = order.mmsi;
    outcome.set = result;
    if (result.outcome == SetResult::Outcome::Refused && result.refusal == Refusal::ClaimLost) {
        outcome.kind = OrderRunEvent::Kind::OrderLost;
        outcome.order = order;
        tell(outcome);
        return false;
    }
    if (result.outcome == SetResult::Outcome::Confirmed && result.recordRow) {
        // The radio holds the number: the order must not go to another radio, whatever the
        // record does now. A completion it does not take is said, and ends the run.
        outcome.kind = OrderRunEvent::Kind::OrderDone;
        outcome.order = order;
        outcome.order->state = OrderState::Done;
        outcome.order->setRow = result.recordRow;
        try {
            withRecord([&](Record& record) { record.completeOrder(order.id, *result.recordRow); });
        } catch (const RecordError& error) {
            // The counts as last read: the record that refused the completion may not answer.
            outcome.notCompleted = error;
            outcome.order->state = OrderState::InProgress;
            outcome.counts = m_counts;
            outcome.radioMs = m_sinceFound.elapsed();
            tell(outcome);
            throw;
        }
    } else {
        outcome.order = settle(order, result);
        if (outcome.order->state == OrderState::Check) {
            outcome.kind = OrderRunEvent::Kind::OrderToCheck;
        }
    }
    outcome.counts = m_session.record()->orderCounts();
    outcome.radioMs = m_sinceFound.elapsed();
    tell(outcome);
    // Held before any byte went out: the radio is still blank, and may take the next order.
    return outcome.kind != OrderRunEvent::Kind::OrderToCheck || mayHaveWritten(result);
}

WorkOrder OrderRun::settle(const WorkOrder& order, const SetResult& result) {
    WorkOrder now = order;
    const auto hold = [&](CheckReason reason, std::optional<qint64> row, const QString& subject) {
        if (withRecord([&](Record& record) {
                return record.holdOrder(order.id, reason, row, subject);
            })) {
            now.state = OrderState::Check;
            now.checkReason = reason;
            now.checkSubject = subject;
            now.setRow = row ? row : now.setRow;
        }
    };
    if (mayHaveWritten(result)) {
        hold(CheckReason::Unconfirmed, result.recordRow, {});
        return now;
    }
    if (result.outcome == SetResult::Outcome::Refused) {
        switch (result.refusal) {
            case Refusal::SameMmsiRecorded:
                hold(CheckReason::WrittenBefore, result.earlierWrite->id, {});
                return now;
            case Refusal::DetailsMissing:
            case Refusal::DetailTooLong:
            case Refusal::UnallocatedMid:
                // Every radio would refuse it until the order or the record is mended.
                hold(CheckReason::Refused, std::nullopt, messages::setOutcome(result));
                return now;
            default:
                break;
        }
    }
    // Nothing went into the radio: the order is open again for the next one. A row whose
    // outcome the record did not take is not known to have left the radio blank.
    if (withRecord([&](Record& record) { return record.releaseOrder(order.id, result.recordRow); })) {
        now.state = OrderState::Open;
        now.setRow = result.recordRow ? result.recordRow : now.setRow;
    } else {
        hold(CheckReason::Unconfirmed, result.recordRow, {});
    }
    return now;
}

void OrderRun::waitForRadioToGo() {
    if (!m_session.isConnected()) {
        tell({OrderRunEvent::Kind::RadioGone});
        return;
    }
    tell({OrderRunEvent::Kind::DisconnectRadio});
    const QString left = m_session.storedMmsi();
    while (!m_stopped && stillThere(left)) {
        pause(kPaceMs);
    }
    m_session.disconnectFromRadio();
    if (!m_stopped) {
        tell({OrderRunEvent::Kind::RadioGone});
    }
}

bool OrderRun::stillThere(const QString& mmsiLeft) {
    bool answered = false;
    const QMetaObject::Connection heard =
        QObject::connect(&m_session, &Session::mmsiFieldAnswered, [&answered] { answered = true; });
    const ReadResult read = m_session.read();
    QObject::disconnect(heard);
    // Another radio that answers (blank, or another MMSI) is a new one: the same radio is
    // never taken for a new one, nor a new one for the same.
    return read.outcome == ReadResult::Outcome::Done && answered &&
           m_session.storedMmsi() == mmsiLeft;
}

void OrderRun::pause(int ms) {
    if (m_stopped) {
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    const QScopedValueRollback<QPointer<QEventLoop>> pausing(m_pause, &loop);
    loop.exec();
}

}  // namespace pelora
