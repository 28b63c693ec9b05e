#pragma once

#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace pelora {

/// Cuts the connection of a statement that has not been answered within its time. libpq waits
/// for an answer as long as the socket stays open, and a server that stopped without going
/// away (a frozen machine, a paused process) leaves it open while its system still
/// acknowledges every byte: neither keepalives nor the server's own timeouts end that wait.
/// A thread of its own watches, started with the first statement.
class StatementDeadline {
public:
    explicit StatementDeadline(std::chrono::milliseconds limit) : m_limit(limit) {}
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline&) = delete;
    StatementDeadline& operator=(const StatementDeadline&) = delete;

    /// Starts the time of a round trip (a statement, a fetch of its rows, the release of a
    /// prepared statement) on the connection of @p socket.
    void start(qintptr socket);
    /// Ends the time of the statement; true when it ran out and the connection was cut.
    [[nodiscard]] bool stop();

    [[nodiscard]] std::chrono::milliseconds limit() const { return m_limit; }

private:
    void watch();

    const std::chrono::milliseconds m_limit;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    qintptr m_socket = -1;
    bool m_cut = false;
    bool m_ending = false;
    std::thread m_watcher;
};

}  // namespace pelora
