/*
 * Wraps the POSIX calls behind a poll loop, so that descriptors are configured, drained and filled
 * without blocking. readAvailable() and writeAvailable() loop until the kernel reports EAGAIN, so
 * they need a descriptor that makeNonBlocking() has prepared; a blocking one would stall them. A
 * failed call comes back as false or nullopt with its cause in errno, so errnoText() must run
 * before another call overwrites it.
 */
#include "sim/fd_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace pelora::sim {

namespace {

bool wouldBlock() {
    return errno == EAGAIN || errno == EWOULDBLOCK;
}

}  // namespace

// On a self-move, release() has already set m_fd to -1, so nothing is closed and the descriptor is
// kept.
void UniqueFd::reset(int fd) {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = fd;
}

QString errnoText(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

bool makeRaw(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        return false;
    }
    ::cfmakeraw(&settings);
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

bool makeNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool makeCloseOnExec(int fd) {
    return ::fcntl(fd, F_SETFD, FD_CLOEXEC) == 0;
}

timespec toTimespec(std::chrono::nanoseconds duration) {
    // A deadline already past gives a negative duration, which ppoll() would reject with EINVAL.
    duration = std::max(duration, std::chrono::nanoseconds(0));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return timespec{static_cast<time_t>(seconds.count()),
                    static_cast<long>((duration - seconds).count())};
}

std::optional<short> pollNow(int fd, short events) {
    pollfd polled{fd, events, 0};
    if (::poll(&polled, 1, 0) < 0) {
        return std::nullopt;
    }
    return polled.revents;
}

bool readAvailable(int fd, QByteArray& into) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            into.append(buffer, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // End of file (n == 0) counts as gone, EAGAIN does not; bytes read before either stay
            // in the buffer.
            return n < 0 && wouldBlock();
        }
    }
}

bool writeAvailable(int fd, QByteArray& pending) {
    while (!pending.isEmpty()) {
        const ssize_t n = ::write(fd, pending.constData(), size_t(pending.size()));
        if (n > 0) {
            // After a partial write, say 4 of 10 bytes, the other 6 move to the front in order.
            pending.remove(0, n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return n < 0 && wouldBlock();
        }
    }
    return true;
}

WakeupEvent::WakeupEvent() : m_fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void WakeupEvent::signal() const noexcept {
    if (m_fd.isValid()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(m_fd.get(), &one, sizeof one);
    }
}

bool WakeupEvent::take(short revents) const {
    if (!(revents & POLLIN)) {
        return false;
    }
    std::uint64_t count = 0;
    // One read resets the counter to zero, so three signals before it give a single wakeup.
    [[maybe_unused]] const ssize_t n = ::read(m_fd.get(), &count, sizeof count);
    return true;
}

}  // namespace pelora::sim
