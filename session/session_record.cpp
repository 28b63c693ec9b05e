/*
 * Carries each request to the one thread that works on the Record and waits there for the answer.
 * open() makes the Record on the caller's thread and gives it to a RecordThread; from then on the
 * methods reach it through call(), whose lambda receives it as an argument. Since call() returns
 * only after the lambda has run, the lambdas may capture the caller's arguments by reference. A
 * RecordError passes through to the caller, except where certificateRow() and mayManageOrders()
 * turn it into a result.
 */
#include "session/session_record.h"

#include "session/session_messages.h"
#include "session/session_record_p.h"

namespace pelora {

std::unique_ptr<SessionRecord> SessionRecord::open(const RecordLocation& location,
                                                   Workstation workstation) {
    auto record = Record::open(location, std::move(workstation));
    if (!record) {
        return nullptr;
    }
    // std::make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<SessionRecord>(new SessionRecord(std::move(record)));
}

// The location is taken before the record is moved away; this holds because m_location is declared
// before m_thread.
SessionRecord::SessionRecord(std::unique_ptr<Record> record)
    : m_location(record->location()), m_thread(std::make_unique<RecordThread>(std::move(record))) {}

// Defined here, where RecordThread is a complete type; the header only declares it, and unique_ptr
// could not delete it there.
SessionRecord::~SessionRecord() = default;

std::optional<ConnectionSecurity> SessionRecord::connectionSecurity() {
    return call([](Record& record) { return record.connectionSecurity(); });
}

QList<JobRequirement> SessionRecord::requiredDetails() {
    return call([](Record& record) { return record.requiredDetails(); });
}

void SessionRecord::requireDetails(const QList<JobRequirement>& required) {
    call([&required](Record& record) { record.requireDetails(required); });
}

std::optional<QString> SessionRecord::benchRole() {
    return call([](Record& record) { return record.benchRole(); });
}

void SessionRecord::setBenchRole(const QString& role) {
    call([&role](Record& record) { record.setBenchRole(role); });
}

QList<RecordEntry> SessionRecord::page(const RecordFilter& filter, std::optional<qint64> after,
                                       int count) {
    return call([&](Record& record) { return record.historyPage(filter, after, count); });
}

void SessionRecord::forEachEntry(const RecordFilter& filter,
                                 const std::function<void(const RecordEntry&)>& each) {
    call([&](Record& record) { record.forEachEntry(filter, each); });
}

CertificateRow SessionRecord::certificateRow(qint64 row) {
    CertificateRow found;
    try {
        found.entry = call([row](Record& record) { return record.entry(row); });
    } catch (const RecordError& error) {
        found.outcome = CertificateRow::Outcome::RecordFailed;
        found.problem = messages::recordProblem(error);
        found.error = error;
        return found;
    }
    // The lookup worked but found nothing, which is a different answer from a record that failed.
    if (!found.entry) {
        found.outcome = CertificateRow::Outcome::NoSuchRow;
        found.problem = messages::noSuchRow(row);
        return found;
    }
    found.outcome = CertificateRow::Outcome::Found;
    return found;
}

QList<WorkOrder> SessionRecord::orders() {
    return call([](Record& record) { return record.orders(); });
}

OrderCounts SessionRecord::orderCounts() {
    return call([](Record& record) { return record.orderCounts(); });
}

std::optional<WorkOrder> SessionRecord::order(qint64 id) {
    return call([id](Record& record) { return record.order(id); });
}

OrderCancel SessionRecord::cancelOrder(qint64 id) {
    return call([id](Record& record) { return record.cancelOrder(id); });
}

bool SessionRecord::mayManageOrders() {
    try {
        // The right to migrate the record stands for the right to manage its orders.
        return call([](Record& record) { return record.standing().mayMigrate; });
    } catch (const RecordError&) {
        return false;
    }
}

OrderReopen SessionRecord::reopenOrder(qint64 id) {
    return call([id](Record& record) { return record.reopenOrder(id); });
}

OrderFile SessionRecord::importOrders(const QByteArray& bytes) {
    // Checking and adding are one piece of work, so nothing else on this thread runs between them.
    return call([&bytes](Record& record) { return importOrderFile(bytes, record); });
}

}  // namespace pelora
