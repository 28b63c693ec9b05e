#pragma once

#include <time.h>

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>
#include <utility>

/// @file
/// File descriptors of the pseudo-terminal server: ownership, settings and non-blocking I/O.
/// Nothing here knows what the descriptors are for.

namespace pelora::sim {

/// Owns a file descriptor and closes it when dropped.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool isValid() const { return m_fd >= 0; }
    /// Closes the descriptor held, if any, and holds @p fd instead.
    void reset(int fd = -1);
    [[nodiscard]] int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

/// "what: the text of errno", for the message of a failed call.
[[nodiscard]] QString errnoText(const char* what);

/// Raw mode (cfmakeraw) on a terminal.
[[nodiscard]] bool makeRaw(int fd);
/// Non-blocking and close-on-exec.
[[nodiscard]] bool makeNonBlocking(int fd);
[[nodiscard]] bool makeCloseOnExec(int fd);

/// A duration as ppoll() takes it; a negative one as zero.
[[nodiscard]] timespec toTimespec(std::chrono::nanoseconds duration);

/// The events poll() reports on @p fd at once for @p events; nothing when poll() fails.
[[nodiscard]] std::optional<short> pollNow(int fd, short events);

/// Appends everything @p fd has to read to @p into. Returns false when the other end has gone
/// (end of file or an error) rather than merely having nothing more for now.
[[nodiscard]] bool readAvailable(int fd, QByteArray& into);

/// Writes from the front of @p pending as much as @p fd takes and removes it from there.
/// Returns false when the other end has gone or the write failed.
[[nodiscard]] bool writeAvailable(int fd, QByteArray& pending);

/// An eventfd that another thread, or a signal handler, sets to wake a poll().
class WakeupEvent {
public:
    WakeupEvent();
    [[nodiscard]] bool isValid() const { return m_fd.isValid(); }
    [[nodiscard]] int fd() const { return m_fd.get(); }
    /// Wakes the poller; async-signal-safe.
    void signal() const noexcept;
    /// True, and clears the event, when it was signalled (@p revents: poll()'s events for fd()).
    [[nodiscard]] bool take(short revents) const;

private:
    UniqueFd m_fd;
};

}  // namespace pelora::sim
