/*
 * Turns what the system reports about a pseudo-terminal into a sequence of Opened and Closed.
 * start() chooses the source: inotify events with the slave held open, or the master's hangup
 * state with the slave closed. A valid m_inotify marks the first mode. The caller takes the queued
 * events with takeEvents() and passes them to changes(), which keeps the count of opens between
 * calls.
 */
#include "sim/client_watch.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pelora::sim {

namespace {

constexpr std::uint32_t kOpenCloseMask = IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE;
constexpr std::uint32_t kCloseMask = IN_CLOSE_WRITE | IN_CLOSE_NOWRITE;

/// While hung up (Hangup detection) the master is looked at this often.
constexpr std::chrono::milliseconds kHangupRecheck{50};

}  // namespace

// Order matters: open then close gives false, close then open gives true.
bool ClientWatch::Events::reopened() const {
    bool closed = false;
    for (const std::uint32_t mask : masks) {
        if (mask & kCloseMask) {
            closed = true;
        } else if (closed && (mask & IN_OPEN)) {
            return true;
        }
    }
    return false;
}

ClientDetection ClientWatch::start(ClientDetection wanted, int masterFd,
                                   const QByteArray& slavePath, UniqueFd slave,
                                   QString* warning) {
    m_master = masterFd;
    m_slave = std::move(slave);
    m_slavePath = slavePath;
    m_openCount = 0;
    if (wanted == ClientDetection::Auto) {
        // The slave was opened before the watch exists, so the open held here is never counted as
        // a program's.
        m_inotify.reset(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
        if (m_inotify.isValid() &&
            ::inotify_add_watch(m_inotify.get(), slavePath.constData(), kOpenCloseMask) >= 0) {
            return ClientDetection::Auto;
        }
        // Worded before the reset below, since closing the descriptor may change errno.
        if (warning) {
            *warning = errnoText("inotify (falling back to hangup polling)");
        }
        m_inotify.reset();
    }
    // A slave held open here would keep the master from ever reporting POLLHUP.
    m_slave.reset();
    return ClientDetection::Hangup;
}

void ClientWatch::stop() {
    m_inotify.reset();
    m_slave.reset();
    m_master = -1;
    m_openCount = 0;
}

std::optional<std::chrono::steady_clock::time_point> ClientWatch::nextLook(
    std::chrono::steady_clock::time_point now, bool connected) const {
    if (connected || !watchesHangups()) {
        return std::nullopt;
    }
    return now + kHangupRecheck;
}

void ClientWatch::watchReads() {
    // Adding a watch for the same node replaces its mask, so the open and close bits have to be
    // given again.
    if (m_inotify.isValid()) {
        ::inotify_add_watch(m_inotify.get(), m_slavePath.constData(), kOpenCloseMask | IN_ACCESS);
    }
}

ClientWatch::Events ClientWatch::takeEvents() {
    Events events;
    if (!m_inotify.isValid()) {
        return events;
    }
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_inotify.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // The descriptor does not block, so an emptied queue ends the loop with EAGAIN.
        if (n <= 0) {
            return events;
        }
        for (ssize_t at = 0; at < n;) {
            inotify_event event{};
            std::memcpy(&event, buffer + at, sizeof event);
            // Events vary in size: a header, then len bytes of name.
            at += ssize_t(sizeof(inotify_event) + event.len);
            events.masks.push_back(event.mask);
        }
    }
}

std::vector<ClientWatch::Change> ClientWatch::changes(const Events& events, bool connected,
                                                      bool masterHungUp) {
    std::vector<Change> changes;
    if (watchesHangups()) {
        // Closed comes first, so a program that has already reopened the port yields Closed and
        // Opened in one call.
        if (connected && masterHungUp) {
            changes.push_back(Change::Closed);
            connected = false;
        }
        if (!connected && programHasPortOpen()) {
            changes.push_back(Change::Opened);
        }
        return changes;
    }
    // A program may open the port more than once; it is gone when the last open is closed.
    for (const std::uint32_t mask : events.masks) {
        if (mask & IN_OPEN) {
            // Two opens and two closes count 1, 2, 1, 0: Opened at the first, Closed at the last.
            if (m_openCount++ == 0) {
                changes.push_back(Change::Opened);
            }
        }
        // A close with no counted open is ignored, which keeps the count from going negative.
        if ((mask & kCloseMask) && m_openCount > 0) {
            if (--m_openCount == 0) {
                changes.push_back(Change::Closed);
            }
        }
    }
    return changes;
}

bool ClientWatch::programHasPortOpen() const {
    // poll() reports POLLHUP without being asked for it. A poll that gives no result counts as no
    // program.
    const std::optional<short> events = pollNow(m_master, POLLIN);
    return events && !(*events & POLLHUP);
}

}  // namespace pelora::sim
