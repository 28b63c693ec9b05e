#include "record/statement_deadline.h"

#include "record/socket_cut.h"

namespace pelora {

StatementDeadline::~StatementDeadline() {
    if (m_watcher.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_changed.notify_one();
        m_watcher.join();
    }
}

// Started for every round trip, each row of a long history's included: the watcher is not
// woken. It looks again at least once in every span of the limit, so before any deadline set.
void StatementDeadline::start(qintptr socket) {
    const std::lock_guard lock(m_mutex);
    m_socket = socket;
    m_cut = false;
    m_deadline = std::chrono::steady_clock::now() + m_limit;
    if (!m_watcher.joinable()) {
        m_watcher = std::thread(&StatementDeadline::watch, this);
    }
}

bool StatementDeadline::stop() {
    const std::lock_guard lock(m_mutex);
    m_deadline.reset();
    return m_cut;
}

void StatementDeadline::watch() {
    std::unique_lock lock(m_mutex);
    while (!m_ending) {
        if (!m_deadline) {
            m_changed.wait_for(lock, m_limit);
        } else if (std::chrono::steady_clock::now() >= *m_deadline) {
            // Under the lock: the statement cannot end, and its connection go, meanwhile.
            cutSocket(m_socket);
            m_cut = true;
            m_deadline.reset();
        } else {
            m_changed.wait_until(lock, *m_deadline);
        }
    }
}

}  // namespace pelora
