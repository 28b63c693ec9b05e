#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "sim/fd_io.h"

/// @file
/// Noticing a program opening and closing the pseudo-terminal's slave side, the serial port
/// it sees.

namespace pelora::sim {

/// How the server notices the program opening and closing the port.
enum class ClientDetection {
    /// inotify open/close events on the pty's device node (exact, no polling); falls back
    /// to Hangup when inotify is not available.
    Auto,
    /// poll() on the master: POLLHUP while no program has the port open, re-checked
    /// every 50 ms while hung up. A close undone by a reopen before the server wakes up
    /// (microseconds, more under load) goes unnoticed: the radio then stays in CP mode.
    Hangup,
};

class ClientWatch {
public:
    enum class Change { Opened, Closed };

    /// Open and close events on the slave's device node, as read from inotify.
    struct Events {
        std::vector<std::uint32_t> masks;

        [[nodiscard]] bool isEmpty() const { return masks.empty(); }
        /// True when the port was closed and opened again since the master was last read.
        /// The master's bytes were then most likely sent after the reopen (bytes sent
        /// before the close would have woken the server earlier).
        [[nodiscard]] bool reopened() const;
    };

    /// Starts watching the pty with the master @p masterFd and the slave @p slave at
    /// @p slavePath. With inotify the slave stays open, so that the master never hangs up;
    /// with Hangup it is closed, so that the master reports POLLHUP while no program has the
    /// port open. Returns the detection in use; a fallback to Hangup is said in @p warning.
    ClientDetection start(ClientDetection wanted, int masterFd, const QByteArray& slavePath,
                          UniqueFd slave, QString* warning);
    /// Stops watching and closes the slave.
    void stop();

    /// The descriptor to poll for POLLIN: inotify's, or -1 with Hangup.
    [[nodiscard]] int eventFd() const { return m_inotify.get(); }
    /// The slave held open (inotify), or -1 (Hangup).
    [[nodiscard]] int slaveFd() const { return m_slave.get(); }
    [[nodiscard]] bool watchesHangups() const { return !m_inotify.isValid(); }
    /// When to look again although nothing woke the server: a hung-up master (no program)
    /// reports nothing when a program opens the port.
    [[nodiscard]] std::optional<std::chrono::steady_clock::time_point> nextLook(
        std::chrono::steady_clock::time_point now, bool connected) const;

    /// From now on the program's reads show up as events too (inotify only), so that a wait
    /// for the program to read can end early.
    void watchReads();

    /// The events queued since the last call; none with Hangup.
    [[nodiscard]] Events takeEvents();
    /// The connections that begin and end, in order: with inotify from @p events, with Hangup
    /// from @p masterHungUp (reading the master found no program) and a look at the master.
    /// @p connected: whether a program is being served.
    [[nodiscard]] std::vector<Change> changes(const Events& events, bool connected,
                                              bool masterHungUp);

private:
    [[nodiscard]] bool programHasPortOpen() const;

    int m_master = -1;
    UniqueFd m_slave;
    UniqueFd m_inotify;
    QByteArray m_slavePath;
    int m_openCount = 0;  ///< opens of the slave by programs (inotify)
};

}  // namespace pelora::sim
