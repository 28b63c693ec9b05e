#pragma once

#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "record/record.h"

namespace pelora {

class SessionRecord;

/// Keeps a run's claim of a work order while the run works on it: the claim is renewed on the
/// record's thread at a steady pace, whatever the run's own thread does meanwhile (an operator
/// who takes minutes over a question, a radio's waits). A claim that is not renewed ages out,
/// and the record looks at its order again for another bench.
class ClaimKeeper {
public:
    /// A third of the record's claim age: two renewals may fail before the claim ages out.
    static constexpr std::chrono::milliseconds kRenewEvery{Record::kClaimAgeMs / 3};

    /// Renews the claim of @p order in @p record every @p every, until destroyed.
    ClaimKeeper(SessionRecord& record, qint64 order,
                std::chrono::milliseconds every = kRenewEvery);
    /// Stops renewing; a renewal under way finishes on the record's thread.
    ~ClaimKeeper();
    ClaimKeeper(const ClaimKeeper&) = delete;
    ClaimKeeper& operator=(const ClaimKeeper&) = delete;

private:
    void renewUntilStopped();

    SessionRecord& m_record;
    const qint64 m_order;
    const std::chrono::milliseconds m_every;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

}  // namespace pelora
