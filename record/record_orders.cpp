// The record's work orders: a queue in the database that the benches sharing it take one
// order at a time from.

#include <QSqlQuery>

#include "record/database.h"
#include "record/entry_columns.h"
#include "record/record.h"
#include "record/record_p.h"

namespace pelora {

namespace {

// orderFrom() reads these by name, so a column added here or there belongs in both. claimed_by and
// claimed_process_id are left out: a WorkOrder tells the host of a claim, not its run.
const QString kOrderColumns = QStringLiteral(
    "id, mmsi, vessel, call_sign, licence, radio_model, radio_serial, note, state, set_row, "
    "check_reason, check_subject, claimed_host, claimed_at, reopened_by, reopened_at, "
    "cleared_through");

// These texts are what the state column holds. kListOrder spells them again within its SQL, so a
// changed text must change there too, and rows already stored would keep the old one.
const QString kOpen = QStringLiteral("open");
const QString kInProgress = QStringLiteral("in progress");
const QString kCheck = QStringLiteral("check");
const QString kDone = QStringLiteral("done");
const QString kCancelled = QStringLiteral("cancelled");

// orderStateFromCode() searches this list, so a state missing from it would read back as
// Cancelled.
constexpr OrderState kStates[] = {OrderState::Open, OrderState::InProgress, OrderState::Check,
                                  OrderState::Done, OrderState::Cancelled};
constexpr CheckReason kReasons[] = {CheckReason::None, CheckReason::Unconfirmed,
                                    CheckReason::WrittenBefore, CheckReason::Refused,
                                    CheckReason::Duplicate};

// Open orders first, then those in progress, to check, done and cancelled; each in the order
// added.
const QString kListOrder = QStringLiteral(
    " ORDER BY CASE state WHEN 'open' THEN 0 WHEN 'in progress' THEN 1 WHEN 'check' THEN 2 "
    "WHEN 'done' THEN 3 ELSE 4 END, id");

// The Sets that confirmed an MMSI or may have written it: open ones, and those whose writes
// went out. A Set known to have left its radio blank, or that never began writing, does not
// count.
const QString kMayHaveWritten = QStringLiteral(
    "event = 'set' AND (outcome IS NULL OR outcome IN ('confirmed', 'not confirmed', "
    "'failed'))");

// How the columns of a claim read once it ends.
const QString kClaimCleared = QStringLiteral(
    "claimed_by = '', claimed_host = '', claimed_process_id = 0, claimed_at = NULL");

// An order as its row holds it, each column read by its name: orders are a few rows.
WorkOrder orderFrom(const QSqlQuery& row) {
    const auto text = [&row](const char* column) {
        return row.value(QLatin1String(column)).toString();
    };
    WorkOrder order;
    order.id = row.value(QStringLiteral("id")).toLongLong();
    order.mmsi = text("mmsi");
    order.job.vessel = text("vessel");
    order.job.callSign = text("call_sign");
    order.job.licence = text("licence");
    order.job.radioModel = text("radio_model");
    order.job.radioSerial = text("radio_serial");
    order.job.note = text("note");
    order.state = orderStateFromCode(text("state"));
    const QVariant setRow = row.value(QStringLiteral("set_row"));
    if (!setRow.isNull()) {
        order.setRow = setRow.toLongLong();
    }
    order.checkReason = checkReasonFromCode(text("check_reason"));
    order.checkSubject = text("check_subject");
    order.claimedHost = text("claimed_host");
    order.claimedAt = fromUtcText(text("claimed_at"));
    order.reopenedBy = text("reopened_by");
    order.reopenedAt = fromUtcText(text("reopened_at"));
    const QVariant cleared = row.value(QStringLiteral("cleared_through"));
    if (!cleared.isNull()) {
        order.clearedThrough = cleared.toLongLong();
    }
    return order;
}

// A NULL of the integer type, not 0, when there is no row: statements rely on it in coalesce(?,
// set_row), which then keeps the stored row, and in "? IS NULL", which then skips the check of the
// event.
QVariant rowOrNull(std::optional<qint64> row) {
    return row ? QVariant(*row) : QVariant(QMetaType::fromType<qint64>());
}

QByteArray rowOrEmpty(std::optional<qint64> row) {
    return row ? QByteArray::number(*row) : QByteArray();
}

}  // namespace

QString orderStateCode(OrderState state) {
    switch (state) {
        case OrderState::Open:
            return kOpen;
        case OrderState::InProgress:
            return kInProgress;
        case OrderState::Check:
            return kCheck;
        case OrderState::Done:
            return kDone;
        case OrderState::Cancelled:
            break;
    }
    return kCancelled;
}

OrderState orderStateFromCode(const QString& code) {
    for (const OrderState state : kStates) {
        if (code == orderStateCode(state)) {
            return state;
        }
    }
    // A state of a newer program: not this one's to take.
    return OrderState::Cancelled;
}

QString checkReasonCode(CheckReason reason) {
    switch (reason) {
        case CheckReason::None:
            break;
        case CheckReason::Unconfirmed:
            return QStringLiteral("unconfirmed");
        case CheckReason::WrittenBefore:
            return QStringLiteral("written before");
        case CheckReason::Refused:
            return QStringLiteral("refused");
        case CheckReason::Duplicate:
            return QStringLiteral("duplicate");
    }
    // Empty but not null, as check_reason holds '' when there is nothing to check; Qt's SQL
    // drivers can bind a null QString as NULL, which a comparison with <> does not match.
    return QStringLiteral("");
}

CheckReason checkReasonFromCode(const QString& code) {
    for (const CheckReason reason : kReasons) {
        if (code == checkReasonCode(reason)) {
            return reason;
        }
    }
    return CheckReason::None;
}

// Adds all of the orders or none: if an MMSI was written before or has a live order, nothing is
// inserted and each conflict is returned with its index in the list. For three orders of which the
// second is already ordered, the result is one conflict with index 1 and no new row. An empty
// result means that all were added.
QList<OrderConflict> Record::addOrders(const QList<WorkOrder>& orders) {
    d->ensureOpen();
    const bool server = d->m_database->isServer();
    const QString importedAt = utcText(QDateTime::currentDateTimeUtc());
    QList<OrderConflict> conflicts;
    // The check and the orders are one transaction that no other import writes in meanwhile:
    // of two imports of one MMSI at once, the second finds the first's order.
    d->m_database->inWriteLock([&] {
        for (qsizetype i = 0; i < orders.size(); ++i) {
            const QString& mmsi = orders.at(i).mmsi;
            if (auto written = d->findEarlierWrite(mmsi, 0)) {
                conflicts.append({i, std::move(written), std::nullopt});
            } else if (auto ordered = d->liveOrderOf(mmsi)) {
                conflicts.append({i, std::nullopt, std::move(ordered)});
            }
        }
        if (!conflicts.isEmpty()) {
            return;
        }
        for (const WorkOrder& order : orders) {
            QVariantList values{storedText(order.mmsi),           storedText(order.job.vessel),
                                storedText(order.job.callSign),   storedText(order.job.licence),
                                storedText(order.job.radioModel), storedText(order.job.radioSerial),
                                storedText(order.job.note),       kOpen};
            // On a server the time is the server's.
            if (!server) {
                // The ninth value, for the placeholder that %2 adds on a file; the two must be
                // present or absent together.
                values.append(importedAt);
            }
            d->m_database->run(
                QStringLiteral("INSERT INTO work_orders (mmsi, vessel, call_sign, licence, "
                               "radio_model, radio_serial, note, state%1) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, ?%2)")
                    .arg(server ? QString() : QStringLiteral(", imported_at"),
                         server ? QString() : QStringLiteral(", ?")),
                values);
        }
    });
    return conflicts;
}

QList<WorkOrder> Record::orders() {
    d->ensureOpen(RecordOpening::ExistingOnly);
    Statement query = d->m_database->run(
        QStringLiteral("SELECT %1 FROM work_orders").arg(kOrderColumns) + kListOrder);
    QList<WorkOrder> orders;
    while (query.next()) {
        orders.append(orderFrom(query.query()));
    }
    return orders;
}

std::optional<WorkOrder> Record::order(qint64 id) {
    d->ensureOpen(RecordOpening::ExistingOnly);
    return d->orderWithId(id);
}

// Does not open the record itself, so its callers do that first. cancelOrder() and reopenOrder()
// use it too, the latter within its write lock.
std::optional<WorkOrder> RecordPrivate::orderWithId(qint64 id) {
    Statement query = m_database->run(
        QStringLiteral("SELECT %1 FROM work_orders WHERE id = ?").arg(kOrderColumns), {id},
        Database::Rows::AllAtOnce);
    return query.next() ? std::optional(orderFrom(query.query())) : std::nullopt;
}

std::optional<WorkOrder> Record::orderOf(const QString& mmsi) {
    d->ensureOpen();
    return d->liveOrderOf(mmsi);
}

// Live means not cancelled: a done order still counts, so addOrders() refuses its MMSI while that
// order stands. Of several, the newest, with the highest id, is returned.
std::optional<WorkOrder> RecordPrivate::liveOrderOf(const QString& mmsi) {
    Statement query = m_database->run(
        QStringLiteral("SELECT %1 FROM work_orders WHERE mmsi = ? AND state <> ? "
                       "ORDER BY id DESC LIMIT 1")
            .arg(kOrderColumns),
        {mmsi, kCancelled}, Database::Rows::AllAtOnce);
    return query.next() ? std::optional(orderFrom(query.query())) : std::nullopt;
}

OrderCounts Record::orderCounts() {
    d->ensureOpen();
    Statement query = d->m_database->run(
        QStringLiteral("SELECT state, count(*) FROM work_orders WHERE state <> ? GROUP BY state"),
        {kCancelled}, Database::Rows::AllAtOnce);
    OrderCounts counts;
    while (query.next()) {
        const int count = query.value(1).toInt();
        counts.total += count;
        switch (orderStateFromCode(query.value(0).toString())) {
            case OrderState::Open:
                counts.open += count;
                break;
            case OrderState::InProgress:
                counts.inProgress += count;
                break;
            case OrderState::Check:
                counts.check += count;
                break;
            case OrderState::Done:
                counts.done += count;
                break;
            case OrderState::Cancelled:
                // Undoes the addition above. The query leaves out cancelled rows, but a state text
                // unknown to this program also reads as Cancelled: 3 open and 2 unknown add up to
                // 5 and end as a total of 3.
                counts.total -= count;
                break;
        }
    }
    return counts;
}

// The order's place among those not cancelled, counted from 1 by id: with orders 4, 5 and 7, of
// which 5 is cancelled, order 7 is at position 2.
int Record::orderPosition(qint64 order) {
    d->ensureOpen();
    return d->m_database
        ->runForValue(
            QStringLiteral("SELECT count(*) FROM work_orders WHERE id <= ? AND state <> ?"),
            {order, kCancelled})
        .toInt();
}

// Claims the next order for this run and returns its row as read after the claim; none when there
// is nothing to take. The holder keeps the claim from ageing with renewClaim() and ends it with
// releaseOrder(), holdOrder() or completeOrder().
std::optional<WorkOrder> Record::claimOrder() {
    d->ensureOpen();
    std::optional<qint64> claimed;
    if (d->m_database->isServer()) {
        // Row locks: of two benches claiming at once, each gets another order. The owner's
        // function decides how old a claim must be to be looked at again. Empty when there
        // was no order to claim.
        const QByteArray id = d->m_database->runForValueUnseen(
            "SELECT claim_order($1::TEXT, $2::TEXT, $3::BIGINT)",
            {d->m_workstation.runKey, d->m_workstation.host.toUtf8(),
             QByteArray::number(d->m_workstation.processId)});
        if (!id.isEmpty()) {
            claimed = id.toLongLong();
        }
    } else {
        // One writer at a time: the claim is a plain transaction.
        d->m_database->inWriteLock([&] { claimed = d->claimOnFile(); });
    }
    return claimed ? order(*claimed) : std::nullopt;
}

// As the server's claim_order: each order is looked at before it is handed on.
std::optional<qint64> RecordPrivate::claimOnFile() {
    // Needs the write lock that claimOrder() takes, since it decides from rows it has read and
    // then updates by id alone. Orders are tried by id until one is clear, and those passed over
    // are settled on the way. For example, order 3 has an aged claim whose run confirmed it in row
    // 40, and becomes done; order 4 is open, but row 41 is a failed Set of its MMSI, so it goes to
    // check; order 5 has no such row, is claimed and returned.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Candidate {
        qint64 id;
        QString mmsi;
        bool claimAged;
        QString claimedBy;
        // Sets up to this row no longer hold the order; 0 where cleared_through is NULL, so that
        // none is passed over.
        qint64 clearedThrough;
    };
    // Filled completely, and the statement ended with its block, before the loop updates the table
    // it selects from.
    QList<Candidate> candidates;
    {
        Statement query = m_database->run(
            QStringLiteral("SELECT id, mmsi, state, claimed_by, coalesce(cleared_through, 0) "
                           "FROM work_orders WHERE state = ? "
                           "OR (state = ? AND claimed_at < ?) ORDER BY id"),
            {kOpen, kInProgress, utcText(now.addMSecs(-Record::kClaimAgeMs))},
            Database::Rows::AllAtOnce);
        while (query.next()) {
            candidates.append({query.value(0).toLongLong(), query.value(1).toString(),
                               query.value(2).toString() == kInProgress,
                               query.value(3).toString(), query.value(4).toLongLong()});
        }
    }
    for (const Candidate& candidate : std::as_const(candidates)) {
        if (candidate.claimAged) {
            const QVariant confirmed = m_database->runForValue(
                QStringLiteral("SELECT max(id) FROM events WHERE event = 'set' AND outcome = "
                               "'confirmed' AND mmsi_requested = ? AND run_id = ?"),
                {candidate.mmsi, candidate.claimedBy});
            if (!confirmed.isNull()) {
                // Its run confirmed it and ended before it could say so.
                m_database->run(
                    QStringLiteral("UPDATE work_orders SET state = ?, set_row = ? WHERE id = ?"),
                    {kDone, confirmed, candidate.id});
                continue;
            }
        }
        // The limit set by reopenOrder() lets a person's word stand: with cleared_through 40, a
        // Set in row 38 is passed over, while one in row 41, even without an outcome yet, holds
        // the order again.
        const QVariant written = m_database->runForValue(
            QStringLiteral("SELECT max(id) FROM events WHERE mmsi_requested = ? AND id > ? AND ") +
                kMayHaveWritten,
            {candidate.mmsi, candidate.clearedThrough});
        if (!written.isNull()) {
            // Tells whether the newest such Set is of the run whose claim has aged. The reason
            // matters later, as completeCheckedOrder() accepts only Unconfirmed. An open order
            // with an empty claimed_by has no attempt of its own and gets WrittenBefore.
            const bool ownAttempt =
                !candidate.claimedBy.isEmpty() &&
                m_database
                    ->runForValue(QStringLiteral("SELECT count(*) FROM events WHERE id = ? AND "
                                                 "run_id = ?"),
                                  {written, candidate.claimedBy})
                    .toInt() > 0;
            // set_row names the Set in doubt; a later confirmation must be a newer row than this
            // one. The claim's columns are emptied, as nobody holds an order that waits for a
            // check.
            m_database->run(
                QStringLiteral("UPDATE work_orders SET state = ?, check_reason = ?, "
                               "check_subject = '', set_row = ?, ") +
                    kClaimCleared + QStringLiteral(" WHERE id = ?"),
                {kCheck,
                 checkReasonCode(ownAttempt ? CheckReason::Unconfirmed
                                            : CheckReason::WrittenBefore),
                 written, candidate.id});
            continue;
        }
        // Overwrites an aged claim as well, after which the former run's renewClaim() and
        // completeOrder() no longer match, as both compare claimed_by.
        m_database->run(QStringLiteral("UPDATE work_orders SET state = ?, claimed_by = ?, "
                                       "claimed_host = ?, claimed_process_id = ?, "
                                       "claimed_at = ? WHERE id = ?"),
                        {kInProgress, m_workstation.runId(), storedText(m_workstation.host),
                         m_workstation.processId, utcText(now), candidate.id});
        return candidate.id;
    }
    return std::nullopt;
}

bool Record::renewClaim(qint64 order) {
    d->ensureOpen();
    return d->renewClaim(order);
}

// Moves the time of the claim to now, which keeps claimOnFile() from looking at it again. On a
// file, false means that the order is no longer in progress for this run, for instance because
// another run took over the aged claim; nothing is changed then.
bool RecordPrivate::renewClaim(qint64 order) {
    if (m_database->isServer()) {
        return m_database
                   ->runForValueUnseen("SELECT renew_claim($1::BIGINT, $2::TEXT)",
                                       {QByteArray::number(order), m_workstation.runKey})
                   .toInt() == 1;
    }
    return m_database
               ->run(QStringLiteral("UPDATE work_orders SET claimed_at = ? WHERE id = ? AND "
                                    "state = ? AND claimed_by = ?"),
                     {utcText(QDateTime::currentDateTimeUtc()), order, kInProgress,
                      m_workstation.runId()})
               .numRowsAffected() == 1;
}

// Gives a claimed order back to the queue. On a file, an attempt may be named only if it is this
// run's own Set of the order's MMSI that ended as 'not written' or 'not started'; claimOnFile()
// does not count these as possible writes, so that attempt does not hold the order at the next
// claim. Without an attempt this check is skipped and set_row stays. False means that the claim or
// the attempt did not fit and the order is unchanged.
bool Record::releaseOrder(qint64 order, std::optional<qint64> attemptRow) {
    d->ensureOpen();
    if (d->m_database->isServer()) {
        // No attempt's row is sent as empty text, which the statement makes NULL.
        return d->m_database
                   ->runForValueUnseen("SELECT release_order($1::BIGINT, $2::TEXT, "
                                       "NULLIF($3::TEXT, '')::BIGINT)",
                                       {QByteArray::number(order), d->m_workstation.runKey,
                                        rowOrEmpty(attemptRow)})
                   .toInt() == 1;
    }
    // The placeholders are positional, and the attempt's row is bound three times: for coalesce,
    // for the NULL test and for the event's id. A change to the text must keep the values in step.
    return d->m_database
               ->run(QStringLiteral(
                         "UPDATE work_orders SET state = ?, ") +
                         kClaimCleared +
                         QStringLiteral(
                             ", set_row = coalesce(?, set_row) WHERE id = ? AND state = ? AND "
                             "claimed_by = ? AND (? IS NULL OR EXISTS (SELECT 1 FROM events e "
                             "WHERE e.id = ? AND e.event = 'set' AND e.run_id = ? AND "
                             "e.mmsi_requested = work_orders.mmsi AND e.outcome IN "
                             "('not written', 'not started')))"),
                     {kOpen, rowOrNull(attemptRow), order, kInProgress, d->m_workstation.runId(),
                      rowOrNull(attemptRow), rowOrNull(attemptRow), d->m_workstation.runId()})
               .numRowsAffected() == 1;
}

// Ends the claim by setting the order aside for a check, with a reason and a subject. On a file,
// aboutRow must be a Set of the order's MMSI but may be another run's, unlike in releaseOrder(),
// as an order can be held for what an earlier run wrote. Without aboutRow the stored set_row
// stays.
bool Record::holdOrder(qint64 order, CheckReason reason, std::optional<qint64> aboutRow,
                       const QString& subject) {
    // Q_ASSERT checks nothing in a release build, so callers must keep to these three reasons
    // themselves.
    Q_ASSERT(reason == CheckReason::Unconfirmed || reason == CheckReason::WrittenBefore ||
             reason == CheckReason::Refused);
    d->ensureOpen();
    if (d->m_database->isServer()) {
        return d->m_database
                   ->runForValueUnseen(
                       "SELECT hold_order($1::BIGINT, $2::TEXT, $3::TEXT, $4::TEXT, "
                       "NULLIF($5::TEXT, '')::BIGINT)",
                       {QByteArray::number(order), d->m_workstation.runKey,
                        checkReasonCode(reason).toUtf8(), subject.toUtf8(), rowOrEmpty(aboutRow)})
                   .toInt() == 1;
    }
    return d->m_database
               ->run(QStringLiteral("UPDATE work_orders SET state = ?, check_reason = ?, "
                                    "check_subject = ?, set_row = coalesce(?, set_row), ") +
                         kClaimCleared +
                         QStringLiteral(" WHERE id = ? AND state = ? AND claimed_by = ? AND "
                                        "(? IS NULL OR EXISTS (SELECT 1 FROM events e WHERE "
                                        "e.id = ? AND e.event = 'set' AND "
                                        "e.mmsi_requested = work_orders.mmsi))"),
                     {kCheck, checkReasonCode(reason), storedText(subject), rowOrNull(aboutRow),
                      order, kInProgress, d->m_workstation.runId(), rowOrNull(aboutRow),
                      rowOrNull(aboutRow)})
               .numRowsAffected() == 1;
}

// Call it after the Set's outcome is stored: on a file, the statement matches only if setRow is
// this run's confirmed Set of the order's MMSI and this run still holds the claim. The claim's
// columns stay filled in the done order. A second call finds the order no longer in progress and
// throws.
void Record::completeOrder(qint64 order, qint64 setRow) {
    d->ensureOpen();
    int completed = 0;
    if (d->m_database->isServer()) {
        completed = d->m_database
                        ->runForValueUnseen(
                            "SELECT complete_order($1::BIGINT, $2::TEXT, $3::BIGINT)",
                            {QByteArray::number(order), d->m_workstation.runKey,
                             QByteArray::number(setRow)})
                        .toInt();
    } else {
        completed =
            d->m_database
                ->run(QStringLiteral(
                          "UPDATE work_orders SET state = ?, set_row = ? WHERE id = ? "
                          "AND state = ? AND claimed_by = ? AND EXISTS (SELECT 1 FROM events e "
                          "WHERE e.id = ? AND e.event = 'set' AND e.outcome = 'confirmed' "
                          "AND e.mmsi_requested = work_orders.mmsi AND e.run_id = ?)"),
                      {kDone, setRow, order, kInProgress, d->m_workstation.runId(), setRow,
                       d->m_workstation.runId()})
                .numRowsAffected();
    }
    if (completed != 1) {
        throw RecordError(RecordError::Kind::Other, location().description(),
                          QStringLiteral("no order %1 of this program to complete with the "
                                         "confirmed Set %2")
                              .arg(order)
                              .arg(setRow));
    }
}

// Closes an order held as Unconfirmed by adding a new Set, filled from found and confirmed at
// once, and returns that Set's row.
qint64 Record::confirmCheckedOrder(qint64 order, const SetIntent& found, const QString& note) {
    d->ensureOpen();
    qint64 inserted = 0;
    // The row, its outcome and the order are one transaction: none of them stays alone.
    d->m_database->inWriteLock([&] {
        d->refuseUnverifiedServer();
        inserted = d->insert(RecordEntry::Event::Set, found.port, found.mmsiBefore,
                             found.mmsiRequested, found.wcToWrite, found.ecToWrite, found.job);
        const RecordPrivate::Completion confirmed =
            d->completionOf(inserted, SetOutcome::Confirmed, note);
        // The order of the two calls matters: completeCheckedOrder() looks for the outcome that
        // write() stores. Throwing inside the lock's function is what abandons the inserted row
        // along with the rest.
        if (d->write(confirmed, 0) != 1 || !d->completeCheckedOrder(order, inserted)) {
            throw RecordError(RecordError::Kind::Other, location().description(),
                              QStringLiteral("no order %1 waiting for a check of the MMSI %2")
                                  .arg(order)
                                  .arg(found.mmsiRequested));
        }
    });
    return inserted;
}

// On a file, this matches only an order held as Unconfirmed; one held for another reason has to go
// through reopenOrder() or cancelOrder(). The confirming row must be newer than the one in doubt:
// with set_row 41, row 57 completes the order. A NULL set_row makes the comparison NULL, and the
// order stays in check.
bool RecordPrivate::completeCheckedOrder(qint64 order, qint64 confirmedRow) {
    if (m_database->isServer()) {
        return m_database
                   ->runForValueUnseen(
                       "SELECT complete_checked_order($1::BIGINT, $2::TEXT, $3::BIGINT)",
                       {QByteArray::number(order), m_workstation.runKey,
                        QByteArray::number(confirmedRow)})
                   .toInt() == 1;
    }
    return m_database
               ->run(QStringLiteral(
                         "UPDATE work_orders SET state = ?, set_row = ?, check_reason = '', "
                         "check_subject = '' WHERE id = ? AND state = ? AND check_reason = ? AND "
                         "EXISTS (SELECT 1 FROM events e WHERE e.id = ? AND e.event = 'set' AND "
                         "e.outcome = 'confirmed' AND e.mmsi_requested = work_orders.mmsi AND "
                         "e.id > work_orders.set_row AND e.run_id = ?)"),
                     {kDone, confirmedRow, order, kCheck,
                      checkReasonCode(CheckReason::Unconfirmed), confirmedRow,
                      m_workstation.runId()})
               .numRowsAffected() == 1;
}

// Cancels an order that is open or in check. liveOrderOf() then passes over it, so it no longer
// stands in the way of a new order for its MMSI.
OrderCancel Record::cancelOrder(qint64 id) {
    d->ensureOpen();
    // The state is checked by the statement that changes it: an order a bench claims at this
    // moment is either cancelled before the claim or refused.
    const int cancelled =
        d->m_database
            ->run(QStringLiteral("UPDATE work_orders SET state = ? WHERE id = ? AND state IN "
                                 "(?, ?)"),
                  {kCancelled, id, kOpen, kCheck})
            .numRowsAffected();
    if (cancelled == 1) {
        return OrderCancel::Cancelled;
    }
    // Read only to name the reason for the refusal: a done or already cancelled order gives
    // NotOpen.
    const std::optional<WorkOrder> order = d->orderWithId(id);
    if (!order) {
        return OrderCancel::NoSuchOrder;
    }
    return order->state == OrderState::InProgress ? OrderCancel::InProgress : OrderCancel::NotOpen;
}

// Puts an order in check back in the queue on a person's word; it keeps its id, and so its place
// in the queue. The result starts as NoSuchOrder, and each later way out of the lock's function
// sets its own.
OrderReopen Record::reopenOrder(qint64 id) {
    d->ensureOpen();
    OrderReopen result = OrderReopen::NoSuchOrder;
    d->m_database->inWriteLock([&] {
        const std::optional<WorkOrder> order = d->orderWithId(id);
        if (!order) {
            return;
        }
        if (order->state != OrderState::Check) {
            result = OrderReopen::NotChecked;
            return;
        }
        // Other orders held as duplicates do not count, or two of them would block each other.
        // With orders 5 and 8 both held so, 5 can be reopened, which empties its reason; 8 then
        // finds 5 and is refused as Duplicate.
        const QVariant other = d->m_database->runForValue(
            QStringLiteral("SELECT count(*) FROM work_orders WHERE mmsi = ? AND id <> ? AND "
                           "state <> ? AND check_reason <> ?"),
            {order->mmsi, id, kCancelled, checkReasonCode(CheckReason::Duplicate)});
        if (other.toInt() > 0) {
            result = OrderReopen::Duplicate;
            return;
        }
        // Who reopened it: on a server the login it knows, on a file this machine's user. The
        // Sets of its MMSI up to now are those the person vouched for: only a later one holds
        // the order again.
        const bool server = d->m_database->isServer();
        // NULL when the MMSI has no such Set; claimOnFile() then reads cleared_through as 0.
        const QVariant vouched = d->m_database->runForValue(
            QStringLiteral("SELECT max(id) FROM events WHERE mmsi_requested = ? AND ") +
                kMayHaveWritten,
            {order->mmsi});
        // On a server, session_user is part of the SQL itself and not bound, hence four values
        // there against five on a file.
        d->m_database->run(
            QStringLiteral("UPDATE work_orders SET state = ?, check_reason = '', check_subject = "
                           "'', cleared_through = ?, reopened_by = %1, reopened_at = ? "
                           "WHERE id = ?")
                .arg(server ? QStringLiteral("session_user") : QStringLiteral("?")),
            server ? QVariantList{kOpen, vouched, utcText(d->now()), id}
                   : QVariantList{kOpen, vouched, storedText(d->m_workstation.osUser),
                                  utcText(QDateTime::currentDateTimeUtc()), id});
        result = OrderReopen::Reopened;
    });
    return result;
}

}  // namespace pelora
