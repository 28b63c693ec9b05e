// The record's work orders: a queue in the database that the benches sharing it take one
// order at a time from.

#include <QSqlQuery>

#include "record/database.h"
#include "record/record.h"
#include "record/record_p.h"

namespace pelora {

namespace {

const QString kOrderColumns = QStringLiteral(
    "id, mmsi, vessel, call_sign, licence, radio_model, radio_serial, note, state, set_row");

const QString kOpen = QStringLiteral("open");
const QString kInProgress = QStringLiteral("in progress");
const QString kDone = QStringLiteral("done");
const QString kCancelled = QStringLiteral("cancelled");

// Open orders first, then those in progress, done and cancelled; each in the order added.
const QString kListOrder = QStringLiteral(
    " ORDER BY CASE state WHEN 'open' THEN 0 WHEN 'in progress' THEN 1 WHEN 'done' THEN 2 "
    "ELSE 3 END, id");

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
    return order;
}

QVariant rowOrNull(std::optional<qint64> row) {
    return row ? QVariant(*row) : QVariant(QMetaType::fromType<qint64>());
}

}  // namespace

QString orderStateCode(OrderState state) {
    switch (state) {
        case OrderState::Open:
            return kOpen;
        case OrderState::InProgress:
            return kInProgress;
        case OrderState::Done:
            return kDone;
        case OrderState::Cancelled:
            break;
    }
    return kCancelled;
}

OrderState orderStateFromCode(const QString& code) {
    for (const OrderState state :
         {OrderState::Open, OrderState::InProgress, OrderState::Done, OrderState::Cancelled}) {
        if (code == orderStateCode(state)) {
            return state;
        }
    }
    // A state of a newer program: not this one's to take.
    return OrderState::Cancelled;
}

void Record::addOrders(const QList<WorkOrder>& orders) {
    d->ensureOpen();
    const bool server = d->m_database->isServer();
    const QString importedAt = utcText(QDateTime::currentDateTimeUtc());
    d->m_database->inWriteLock([&] {
        for (const WorkOrder& order : orders) {
            QVariantList values{storedText(order.mmsi),           storedText(order.job.vessel),
                                storedText(order.job.callSign),   storedText(order.job.licence),
                                storedText(order.job.radioModel), storedText(order.job.radioSerial),
                                storedText(order.job.note),       kOpen};
            // On a server the time is the server's.
            if (!server) {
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
    Statement query = d->m_database->run(
        QStringLiteral("SELECT %1 FROM work_orders WHERE id = ?").arg(kOrderColumns), {id},
        Database::Rows::AllAtOnce);
    return query.next() ? std::optional(orderFrom(query.query())) : std::nullopt;
}

std::optional<WorkOrder> Record::orderOf(const QString& mmsi) {
    d->ensureOpen();
    Statement query = d->m_database->run(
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
            case OrderState::Done:
                counts.done += count;
                break;
            case OrderState::Cancelled:
                counts.total -= count;
                break;
        }
    }
    return counts;
}

int Record::orderPosition(qint64 order) {
    d->ensureOpen();
    return d->m_database
        ->runForValue(
            QStringLiteral("SELECT count(*) FROM work_orders WHERE id <= ? AND state <> ?"),
            {order, kCancelled})
        .toInt();
}

std::optional<WorkOrder> Record::claimOrder(qint64 claimAgeMs) {
    d->ensureOpen();
    std::optional<qint64> claimed;
    if (d->m_database->isServer()) {
        // Row locks: of two benches claiming at once, each gets another order.
        // Empty when there was no order to claim.
        const QByteArray id = d->m_database->runForValueUnseen(
            "SELECT claim_order($1::TEXT, $2::TEXT, $3::BIGINT, $4::BIGINT)",
            {d->m_workstation.runKey, d->m_workstation.host.toUtf8(), QByteArray::number(d->m_workstation.processId),
             QByteArray::number(claimAgeMs)});
        if (!id.isEmpty()) {
            claimed = id.toLongLong();
        }
    } else {
        // One writer at a time: the claim is a plain transaction.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        d->m_database->inWriteLock([&] {
            Statement query = d->m_database->run(
                QStringLiteral("SELECT id FROM work_orders WHERE state = ? "
                               "OR (state = ? AND claimed_at < ?) ORDER BY id LIMIT 1"),
                {kOpen, kInProgress, utcText(now.addMSecs(-claimAgeMs))},
                Database::Rows::AllAtOnce);
            if (!query.next()) {
                return;
            }
            claimed = query.value(0).toLongLong();
            d->m_database->run(
                QStringLiteral("UPDATE work_orders SET state = ?, claimed_by = ?, "
                               "claimed_host = ?, claimed_process_id = ?, claimed_at = ? "
                               "WHERE id = ?"),
                {kInProgress, d->m_workstation.runId(), storedText(d->m_workstation.host), d->m_workstation.processId,
                 utcText(now), *claimed});
        });
    }
    return claimed ? order(*claimed) : std::nullopt;
}

void Record::releaseOrder(qint64 order, std::optional<qint64> attemptRow) {
    d->ensureOpen();
    if (d->m_database->isServer()) {
        // No attempt's row is sent as empty text, which the statement makes NULL.
        (void)d->m_database->runForValueUnseen(
            "SELECT release_order($1::BIGINT, $2::TEXT, NULLIF($3::TEXT, '')::BIGINT)",
            {QByteArray::number(order), d->m_workstation.runKey,
             attemptRow ? QByteArray::number(*attemptRow) : QByteArray()});
        return;
    }
    d->m_database->run(QStringLiteral("UPDATE work_orders SET state = ?, claimed_by = '', "
                                      "claimed_host = '', claimed_process_id = 0, "
                                      "claimed_at = NULL, set_row = coalesce(?, set_row) "
                                      "WHERE id = ? AND state = ? AND claimed_by = ?"),
                       {kOpen, rowOrNull(attemptRow), order, kInProgress, d->m_workstation.runId()});
}

void Record::completeOrder(qint64 order, qint64 setRow) {
    d->ensureOpen();
    int completed = 0;
    if (d->m_database->isServer()) {
        completed =
            d->m_database
                ->runForValueUnseen(
                    "SELECT complete_order($1::BIGINT, $2::TEXT, $3::BIGINT)",
                    {QByteArray::number(order), d->m_workstation.runKey, QByteArray::number(setRow)})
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

OrderCancel Record::cancelOrder(qint64 id) {
    d->ensureOpen();
    OrderCancel result = OrderCancel::NoSuchOrder;
    d->m_database->inWriteLock([&] {
        Statement query =
            d->m_database->run(QStringLiteral("SELECT state FROM work_orders WHERE id = ?"), {id},
                               Database::Rows::AllAtOnce);
        if (!query.next()) {
            return;
        }
        if (query.value(0).toString() != kOpen) {
            result = OrderCancel::NotOpen;
            return;
        }
        d->m_database->run(QStringLiteral("UPDATE work_orders SET state = ? WHERE id = ?"),
                           {kCancelled, id});
        result = OrderCancel::Cancelled;
    });
    return result;
}

}  // namespace pelora
