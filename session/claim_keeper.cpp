#include "session/claim_keeper.h"

#include "record/record.h"
#include "session/session_record_p.h"

namespace pelora {

ClaimKeeper::ClaimKeeper(SessionRecord& record, qint64 order, std::chrono::milliseconds every)
    : m_record(record), m_order(order), m_every(every), m_thread([this] { renewUntilStopped(); }) {}

ClaimKeeper::~ClaimKeeper() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void ClaimKeeper::renewUntilStopped() {
    std::unique_lock lock(m_mutex);
    while (!m_wake.wait_for(lock, m_every, [this] { return m_stopping; })) {
        // Handed over, not waited for: a record that does not answer now must not hold up the
        // next renewal. A claim found lost is refused by the Set's row, before any byte.
        (void)m_record.post([order = m_order](Record& record) {
            try {
                return record.renewClaim(order);
            } catch (const RecordError&) {
                return false;
            }
        });
    }
}

}  // namespace pelora
