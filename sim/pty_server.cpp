#include "pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "eeprom_image.h"
#include "radio_core.h"
#include "wire.h"

namespace pelora::sim {

namespace {

/// While hung up (Hangup detection) the master is looked at this often.
constexpr std::chrono::milliseconds kHangupRecheck{50};
/// After the last answer of --exit-after-reads: how long to wait for the program to read it
/// before the pty goes away (closing the master discards what the program has not read).
constexpr std::chrono::seconds kDrainTimeout{2};
constexpr std::chrono::milliseconds kDrainPoll{2};
/// The same where reading cannot be observed (no slave fd to look at): a fixed grace.
constexpr std::chrono::milliseconds kHangupModeLinger{200};

constexpr std::uint32_t kWatchMask = IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE;

QString errnoText(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

void closeFd(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

bool makeRaw(int fd) {
    termios settings{};
    if (::tcgetattr(fd, &settings) != 0) {
        return false;
    }
    ::cfmakeraw(&settings);
    return ::tcsetattr(fd, TCSANOW, &settings) == 0;
}

timespec toTimespec(std::chrono::nanoseconds duration) {
    duration = std::max(duration, std::chrono::nanoseconds(0));
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    return timespec{static_cast<time_t>(seconds.count()),
                    static_cast<long>((duration - seconds).count())};
}

std::optional<TimePoint> earliest(std::optional<TimePoint> a, std::optional<TimePoint> b) {
    if (!a) {
        return b;
    }
    if (!b) {
        return a;
    }
    return std::min(*a, *b);
}

}  // namespace

QByteArray escapeForLog(QByteArrayView bytes) {
    QByteArray text;
    text.reserve(bytes.size() + 8);
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\t') {
            text.append("\\t");
        } else if (c == '\r') {
            text.append("\\r");
        } else if (c == '\n') {
            text.append("\\n");
        } else if (c == '\\') {
            text.append("\\\\");
        } else if (u < 0x20 || u >= 0x7F) {
            static constexpr char digits[] = "0123456789ABCDEF";
            text.append("\\x").append(digits[u >> 4]).append(digits[u & 0xF]);
        } else {
            text.append(c);
        }
    }
    return text;
}

struct PtyServer::Impl {
    explicit Impl(SimOptions o) : options(std::move(o)) {
        wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    }
    ~Impl() {
        closePty();
        closeFd(wakeFd);
    }

    SimOptions options;
    LogHandler log;
    ClientDetection detection = ClientDetection::Auto;
    int wakeFd = -1;
    int masterFd = -1;
    int slaveFd = -1;  ///< held open with inotify detection, so the master never hangs up
    int inotifyFd = -1;
    QString path;
    std::unique_ptr<RadioCore> core;
    WireReceiver rx;
    std::optional<WireTransmitter> tx;
    QByteArray backlog;  ///< due bytes the pty did not take yet
    bool connected = false;
    int openCount = 0;  ///< opens of the slave by programs (inotify detection)
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};

    void trace(LogEvent::Kind kind, QByteArrayView text, QByteArrayView note = {}) const {
        if (options.trace && log) {
            log(LogEvent{kind, text.toByteArray(), note.toByteArray()});
        }
    }
    void warn(const QString& message) const {
        if (log) {
            log(LogEvent{LogEvent::Kind::Warning, message.toLocal8Bit(), {}});
        }
    }

    void closePty() {
        closeFd(inotifyFd);
        closeFd(slaveFd);
        closeFd(masterFd);
        connected = false;
        openCount = 0;
    }

    OpenStatus open(QString* errorMessage);
    StopReason serve();

    bool wakeRequested(const pollfd& fd) {
        if (!(fd.revents & POLLIN)) {
            return false;
        }
        std::uint64_t count = 0;
        [[maybe_unused]] const ssize_t n = ::read(wakeFd, &count, sizeof count);
        return true;
    }

    /// Reads what the program sent; returns true when the master reports no program.
    bool readMaster(TimePoint now) {
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(masterFd, buffer, sizeof buffer);
            if (n > 0) {
                rx.push(QByteArrayView(buffer, n), now);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                return !(n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK));
            }
        }
    }

    /// Writes as much of the backlog as the pty takes; false on a hangup or error.
    bool writeBacklog() {
        while (!backlog.isEmpty()) {
            const ssize_t n = ::write(masterFd, backlog.constData(), size_t(backlog.size()));
            if (n > 0) {
                backlog.remove(0, n);
            } else if (n < 0 && errno == EINTR) {
                continue;
            } else {
                return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            }
        }
        return true;
    }

    bool slaveOpenByPoll() const {
        pollfd fd{masterFd, POLLIN, 0};
        return ::poll(&fd, 1, 0) >= 0 && !(fd.revents & POLLHUP);
    }

    /// Hands a complete line to the radio; returns a reason to stop, if any.
    std::optional<StopReason> deliver(const WireReceiver::Line& line) {
        const QByteArrayView note = core->lineReceived(line.text, line.completedAt);
        trace(LogEvent::Kind::Received, line.text, note);
        for (Output& output : core->takeOutputs()) {
            if (output.kind == Output::Kind::Flood) {
                trace(LogEvent::Kind::Event, QByteArray("flood of ") +
                                                 QByteArray::number(output.bytes.size()) +
                                                 " bytes queued");
            }
            tx->enqueue(std::move(output));
        }
        if (core->takeImageChanged() && !options.eepromFile.isEmpty()) {
            QString error;
            if (core->image().saveFile(options.eepromFile, &error)) {
                trace(LogEvent::Kind::Event,
                      "EEPROM image written to " + options.eepromFile.toLocal8Bit());
            } else {
                warn(error);
            }
        }
        if (core->exitRequested()) {
            return StopReason::ExitAfterWrites;
        }
        return std::nullopt;
    }

    void connect(TimePoint now) {
        // Bytes left in the pty from an earlier connection would reach the new program.
        ::tcflush(masterFd, TCOFLUSH);
        rx.reset();
        tx->reset(now);
        tx->setNoise(options.noise);
        backlog.clear();
        core->clientConnected();
        connected = true;
        ++opens;
        trace(LogEvent::Kind::Event, "port opened by the program");
    }

    std::optional<StopReason> disconnect(TimePoint now) {
        // A serial port's close waits until its output has left, so the lines the program
        // sent before closing still reach the radio.
        for (const WireReceiver::Line& line : rx.takeAllLines()) {
            if (auto stop = deliver(line)) {
                return stop;
            }
        }
        rx.reset();
        const bool exitDiscarded = tx->reset(now);
        backlog.clear();
        ::tcflush(masterFd, TCOFLUSH);
        core->clientDisconnected();
        connected = false;
        ++closes;
        trace(LogEvent::Kind::Event, "port closed by the program: CP mode left");
        if (exitDiscarded) {
            return StopReason::ExitAfterReads;
        }
        return std::nullopt;
    }

    /// The masks of all queued open/close (and, while draining, access) events of the slave.
    std::vector<std::uint32_t> readInotify() {
        std::vector<std::uint32_t> masks;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(inotifyFd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return masks;
            }
            for (ssize_t at = 0; at < n;) {
                inotify_event event{};
                std::memcpy(&event, buffer + at, sizeof event);
                at += ssize_t(sizeof(inotify_event) + event.len);
                masks.push_back(event.mask);
            }
        }
    }

    /// Connects or disconnects for open and close events, in order.
    std::optional<StopReason> applyInotify(const std::vector<std::uint32_t>& masks, TimePoint now) {
        for (const std::uint32_t mask : masks) {
            if (mask & IN_OPEN) {
                ++openCount;
                if (!connected) {
                    connect(now);
                }
            }
            if (mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
                openCount = std::max(0, openCount - 1);
                if (openCount == 0 && connected) {
                    if (auto stop = disconnect(now)) {
                        return stop;
                    }
                }
            }
        }
        return std::nullopt;
    }

    /// True when the events hold a close followed by an open: the program closed and reopened
    /// the port since the master was last read. The master's bytes were then most likely sent
    /// after the reopen (bytes sent before the close would have woken the server earlier).
    static bool reopened(const std::vector<std::uint32_t>& masks) {
        bool closed = false;
        for (const std::uint32_t mask : masks) {
            if (mask & (IN_CLOSE_WRITE | IN_CLOSE_NOWRITE)) {
                closed = true;
            } else if (closed && (mask & IN_OPEN)) {
                return true;
            }
        }
        return false;
    }

    /// After the last answer of --exit-after-reads has been written: waits (boundedly) until
    /// the program has read it, since closing the master discards unread bytes.
    void waitUntilRead() {
        // Unread bytes show as POLLIN on a slave fd; n_tty's poll first waits for bytes still
        // on their way through the tty's flip buffer, which FIONREAD would not count.
        int probeFd = slaveFd;
        if (probeFd < 0) {
            // Hangup detection holds no slave fd; the program's TIOCEXCL usually refuses one.
            probeFd =
                ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        }
        if (probeFd < 0) {
            const timespec linger = toTimespec(kHangupModeLinger);
            pollfd fd{wakeFd, POLLIN, 0};
            ::ppoll(&fd, 1, &linger, nullptr);
            return;
        }
        const TimePoint deadline = Clock::now() + kDrainTimeout;
        while (Clock::now() < deadline && connected) {
            pollfd unread{probeFd, POLLIN, 0};
            if (::poll(&unread, 1, 0) < 0 || !(unread.revents & POLLIN)) {
                break;
            }
            // Woken early by the program's reads (IN_ACCESS) or its close.
            pollfd fds[2] = {{wakeFd, POLLIN, 0}, {inotifyFd, POLLIN, 0}};
            const timespec timeout = toTimespec(kDrainPoll);
            if (::ppoll(fds, 2, &timeout, nullptr) > 0) {
                if (fds[0].revents & POLLIN) {
                    break;
                }
                if (fds[1].revents & POLLIN && applyInotify(readInotify(), Clock::now())) {
                    break;
                }
            }
        }
        if (probeFd != slaveFd) {
            ::close(probeFd);
        }
    }

    StopReason finish(StopReason reason) {
        trace(LogEvent::Kind::Event, reason == StopReason::ExitAfterWrites
                                         ? "exit after the last write: pty closed"
                                         : "exit after the last read: pty closed");
        closePty();
        return reason;
    }
};

PtyServer::PtyServer(SimOptions options) : d(std::make_unique<Impl>(std::move(options))) {}

PtyServer::~PtyServer() = default;

void PtyServer::setLogHandler(LogHandler handler) {
    d->log = std::move(handler);
}

void PtyServer::setClientDetection(ClientDetection detection) {
    d->detection = detection;
}

PtyServer::OpenStatus PtyServer::open(QString* errorMessage) {
    return d->open(errorMessage);
}

QString PtyServer::devicePath() const {
    return d->path;
}

PtyServer::ClientDetection PtyServer::clientDetection() const {
    return d->detection;
}

int PtyServer::clientOpens() const noexcept {
    return d->opens.load();
}

int PtyServer::clientCloses() const noexcept {
    return d->closes.load();
}

PtyServer::StopReason PtyServer::serve() {
    return d->serve();
}

void PtyServer::stop() noexcept {
    if (d->wakeFd >= 0) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(d->wakeFd, &one, sizeof one);
    }
}

PtyServer::OpenStatus PtyServer::Impl::open(QString* errorMessage) {
    auto fail = [errorMessage](OpenStatus status, const QString& message) {
        if (errorMessage) {
            *errorMessage = message;
        }
        return status;
    };
    if (masterFd >= 0) {
        return fail(OpenStatus::PtyError, QStringLiteral("the pty is already open"));
    }
    if (wakeFd < 0) {
        return fail(OpenStatus::PtyError, errnoText("eventfd"));
    }

    // The EEPROM image.
    EepromImage image = initialImage(options);
    if (!options.eepromFile.isEmpty()) {
        const QFileInfo file(options.eepromFile);
        if (file.exists()) {
            QString error;
            auto loaded = EepromImage::loadFile(options.eepromFile, &error);
            if (!loaded) {
                return fail(OpenStatus::BadEepromFile, error);
            }
            image = *loaded;
            if (options.mmsi || options.wc || options.ec) {
                warn(QStringLiteral("%1 loaded: --mmsi, --wc and --ec are ignored")
                         .arg(options.eepromFile));
            }
        } else if (!file.absoluteDir().exists()) {
            return fail(OpenStatus::BadEepromFile,
                        QStringLiteral("%1: the directory does not exist").arg(options.eepromFile));
        }
    }
    const quint64 seed = options.seed.value_or((quint64(std::random_device{}()) << 32) ^
                                               quint64(std::random_device{}()));
    core = std::make_unique<RadioCore>(options, std::move(image), seed);
    tx.emplace(kByteTime, seed ^ 0x9E3779B97F4A7C15ULL);

    // The pseudo-terminal, raw on both ends.
    char name[256] = {};
    if (::openpty(&masterFd, &slaveFd, name, nullptr, nullptr) != 0) {
        return fail(OpenStatus::PtyError, errnoText("openpty"));
    }
    path = QString::fromLocal8Bit(name);
    if (!makeRaw(masterFd) || !makeRaw(slaveFd) ||
        ::fcntl(masterFd, F_SETFL, ::fcntl(masterFd, F_GETFL) | O_NONBLOCK) != 0 ||
        ::fcntl(masterFd, F_SETFD, FD_CLOEXEC) != 0 || ::fcntl(slaveFd, F_SETFD, FD_CLOEXEC) != 0) {
        const QString error = errnoText("configuring the pty");
        closePty();
        return fail(OpenStatus::PtyError, error);
    }

    if (detection == ClientDetection::Auto) {
        inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (inotifyFd < 0 || ::inotify_add_watch(inotifyFd, name, kWatchMask) < 0) {
            warn(errnoText("inotify (falling back to hangup polling)"));
            closeFd(inotifyFd);
            detection = ClientDetection::Hangup;
        }
    }
    if (detection == ClientDetection::Hangup) {
        // Without an open slave, the master reports POLLHUP while no program has the port open.
        closeFd(slaveFd);
    }
    connected = false;
    openCount = 0;
    return OpenStatus::Ok;
}

PtyServer::StopReason PtyServer::Impl::serve() {
    if (masterFd < 0 || !core) {
        warn(QStringLiteral("serve() without an open pty"));
        return StopReason::Error;
    }
    if (detection == ClientDetection::Hangup && !connected && slaveOpenByPoll()) {
        connect(Clock::now());
    }
    bool exitPending = false;
    for (;;) {
        TimePoint now = Clock::now();
        while (auto line = rx.takeLine(now)) {
            if (auto stop = deliver(*line)) {
                return finish(*stop);
            }
        }
        if (connected) {
            if (backlog.isEmpty() && !exitPending) {
                WireTransmitter::Sent sent = tx->takeDue(now);
                for (const QByteArray& line : sent.lines) {
                    trace(LogEvent::Kind::Sent, line);
                }
                backlog = std::move(sent.bytes);
                if (sent.exitReached) {
                    exitPending = true;
                    if (inotifyFd >= 0) {
                        // From now on the program's reads show up, see waitUntilRead().
                        ::inotify_add_watch(inotifyFd, path.toLocal8Bit().constData(),
                                            kWatchMask | IN_ACCESS);
                    }
                }
            }
            if (!writeBacklog()) {
                if (detection == ClientDetection::Hangup) {
                    readMaster(now);
                    if (auto stop = disconnect(now)) {
                        return finish(*stop);
                    }
                } else {
                    warn(errnoText("writing to the pty"));
                    return StopReason::Error;
                }
            }
            if (exitPending && backlog.isEmpty()) {
                waitUntilRead();
                return finish(StopReason::ExitAfterReads);
            }
        }

        std::optional<TimePoint> deadline = rx.nextLineTime();
        if (connected && backlog.isEmpty() && !exitPending) {
            deadline = earliest(deadline, tx->nextDue(now));
        }
        if (!connected && detection == ClientDetection::Hangup) {
            deadline = earliest(deadline, now + kHangupRecheck);
        }
        pollfd fds[3] = {{wakeFd, POLLIN, 0}, {-1, 0, 0}, {inotifyFd, POLLIN, 0}};
        if (connected) {
            fds[1].fd = masterFd;
            fds[1].events = short(POLLIN | (backlog.isEmpty() ? 0 : POLLOUT));
        }
        timespec timeout{};
        if (deadline) {
            timeout = toTimespec(*deadline - Clock::now());
        }
        const int ready = ::ppoll(fds, 3, deadline ? &timeout : nullptr, nullptr);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            warn(errnoText("ppoll"));
            return StopReason::Error;
        }
        if (wakeRequested(fds[0])) {
            trace(LogEvent::Kind::Event, "stopped");
            return StopReason::Stopped;
        }
        now = Clock::now();

        // What the program sent belongs to the connection as it was before the open and
        // close events that follow, unless the port was closed and reopened meanwhile.
        std::vector<std::uint32_t> events;
        if (inotifyFd >= 0 && (fds[2].revents & POLLIN)) {
            events = readInotify();
        }
        bool hungUp = false;
        if (connected && !reopened(events)) {
            hungUp = readMaster(now) || (fds[1].revents & (POLLHUP | POLLERR));
        }
        if (!events.empty()) {
            if (auto stop = applyInotify(events, now)) {
                return finish(*stop);
            }
            if (connected) {
                readMaster(now);
            }
        }
        if (detection == ClientDetection::Hangup) {
            if (connected && hungUp) {
                if (auto stop = disconnect(now)) {
                    return finish(*stop);
                }
            }
            if (!connected && slaveOpenByPoll()) {
                connect(now);
                readMaster(now);
            }
        }
    }
}

}  // namespace pelora::sim
