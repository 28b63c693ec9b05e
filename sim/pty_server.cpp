#include "sim/pty_server.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "sim/client_watch.h"
#include "sim/eeprom_image.h"
#include "sim/fd_io.h"
#include "sim/fleet.h"
#include "sim/radio_core.h"
#include "sim/wire.h"

namespace pelora::sim {

namespace {

using StopReason = PtyServer::StopReason;

/// After the last answer of --exit-after-reads: how long to wait for the program to read it
/// before the pty goes away (closing the master discards what the program has not read).
constexpr std::chrono::seconds kDrainTimeout{2};
constexpr std::chrono::milliseconds kDrainPoll{2};
/// The same where reading cannot be observed (no slave fd to look at): a fixed grace.
constexpr std::chrono::milliseconds kHangupModeLinger{200};
/// A fleet command is a few words; anything longer without a line end is dropped.
constexpr qsizetype kMaxFleetLine = 1024;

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

struct PtyServer::Impl {
    explicit Impl(SimOptions o) : options(std::move(o)) {}
    ~Impl() { closePty(); }

    SimOptions options;
    LogHandler log;
    ClientDetection detection = ClientDetection::Auto;
    WakeupEvent wakeup;
    UniqueFd master;
    ClientWatch watch;
    QString path;
    /// Each radio plugged so far, radio N at N - 1, kept to be plugged back; without a fleet,
    /// the one radio.
    std::vector<std::unique_ptr<RadioCore>> radios;
    RadioCore* core = nullptr;  ///< the radio on the line, if any
    WireReceiver rx;
    std::optional<WireTransmitter> tx;
    QByteArray backlog;        ///< due bytes the pty did not take yet
    bool connected = false;    ///< a program has the port open and is being served
    bool exitPending = false;  ///< the last answer of --exit-after-reads is on its way out
    std::atomic<int> opens{0};
    std::atomic<int> closes{0};
    quint64 seed = 0;
    int fleetFd = -1;         ///< where the fleet's commands come from; -1: nowhere (any more)
    QByteArray fleetPending;  ///< the start of a command line still to be completed
    int numberOnTheLine = 0;  ///< the number of the fleet's radio on the line (if core)

    /// What woke the server up, as poll() reported it.
    struct Woken {
        short master = 0;
        short fleet = 0;
    };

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
    void tellFleet(const QByteArray& text) const {
        if (log) {
            log(LogEvent{LogEvent::Kind::Fleet, text, {}});
        }
    }

    void closePty() {
        watch.stop();
        master.reset();
        connected = false;
    }

    OpenStatus open(QString* errorMessage);
    std::optional<EepromImage> loadImage(QString* error);
    bool openPty(QString* error);

    StopReason serve();
    std::optional<StopReason> serveRound();
    std::optional<StopReason> deliverDueLines(TimePoint now);
    std::optional<StopReason> transmit(TimePoint now);
    std::optional<StopReason> sleepUntilWork(TimePoint now, Woken& woken);
    std::optional<StopReason> takeWhatTheProgramDid(short masterEvents, TimePoint now);
    std::optional<StopReason> followClient(const ClientWatch::Events& events, bool masterHungUp,
                                           TimePoint now);
    std::optional<StopReason> applyChanges(const std::vector<ClientWatch::Change>& changes,
                                           TimePoint now);
    StopReason finish(StopReason reason);

    bool readMaster(TimePoint now);
    std::optional<StopReason> deliver(const WireReceiver::Line& line);
    void connect(TimePoint now);
    std::optional<StopReason> disconnect(TimePoint now);
    void waitUntilRead();

    void takeFleetCommands(TimePoint now);
    void runFleetCommand(QByteArrayView line, TimePoint now);
    void plugNewRadio(const FleetCommand& plug, TimePoint now);
    void plugBack(int number, TimePoint now);
    void plugIn(int number, const char* how, TimePoint now);
    void unplugRadio(TimePoint now);
    void clearTheLine(TimePoint now);
    [[nodiscard]] QByteArray radioOnTheLine() const;
};

PtyServer::PtyServer(SimOptions options) : d(std::make_unique<Impl>(std::move(options))) {}

PtyServer::~PtyServer() = default;

void PtyServer::setLogHandler(LogHandler handler) {
    d->log = std::move(handler);
}

void PtyServer::setClientDetection(ClientDetection detection) {
    d->detection = detection;
}

void PtyServer::setFleetCommands(int fd) {
    d->fleetFd = fd;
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
    d->wakeup.signal();
}

// Opening ------------------------------------------------------------------------------------

PtyServer::OpenStatus PtyServer::Impl::open(QString* errorMessage) {
    auto fail = [errorMessage](OpenStatus status, const QString& message) {
        if (errorMessage) {
            *errorMessage = message;
        }
        return status;
    };
    if (master.isValid()) {
        return fail(OpenStatus::PtyError, QStringLiteral("the pty is already open"));
    }
    if (!wakeup.isValid()) {
        return fail(OpenStatus::PtyError, errnoText("eventfd"));
    }
    QString error;
    seed = options.seed.value_or((quint64(std::random_device{}()) << 32) ^
                                 quint64(std::random_device{}()));
    // A fleet's radios come later, each with its plug command.
    if (!options.fleet) {
        std::optional<EepromImage> image = loadImage(&error);
        if (!image) {
            return fail(OpenStatus::BadEepromFile, error);
        }
        radios.clear();
        radios.push_back(std::make_unique<RadioCore>(options, std::move(*image), seed));
        core = radios.front().get();
    }
    tx.emplace(kByteTime, seed ^ 0x9E3779B97F4A7C15ULL);
    if (!openPty(&error)) {
        return fail(OpenStatus::PtyError, error);
    }
    return OpenStatus::Ok;
}

/// The --eeprom file if present, else the image the options describe.
std::optional<EepromImage> PtyServer::Impl::loadImage(QString* error) {
    if (options.eepromFile.isEmpty()) {
        return initialImage(options);
    }
    const QFileInfo file(options.eepromFile);
    if (!file.exists()) {
        if (!file.absoluteDir().exists()) {
            *error = QStringLiteral("%1: the directory does not exist").arg(options.eepromFile);
            return std::nullopt;
        }
        return initialImage(options);
    }
    auto loaded = EepromImage::loadFile(options.eepromFile, error);
    if (loaded && (options.mmsi || options.wc || options.ec)) {
        warn(QStringLiteral("%1 loaded: --mmsi, --wc and --ec are ignored")
                 .arg(options.eepromFile));
    }
    return loaded;
}

/// The pseudo-terminal, raw on both ends, and the watch on its slave side.
bool PtyServer::Impl::openPty(QString* error) {
    int masterFd = -1;
    int slaveFd = -1;
    char name[256] = {};
    if (::openpty(&masterFd, &slaveFd, name, nullptr, nullptr) != 0) {
        *error = errnoText("openpty");
        return false;
    }
    master.reset(masterFd);
    UniqueFd slave(slaveFd);
    path = QString::fromLocal8Bit(name);
    if (!makeRaw(master.get()) || !makeRaw(slave.get()) || !makeNonBlocking(master.get()) ||
        !makeCloseOnExec(master.get()) || !makeCloseOnExec(slave.get())) {
        *error = errnoText("configuring the pty");
        master.reset();
        return false;
    }
    QString warning;
    detection = watch.start(detection, master.get(), name, std::move(slave), &warning);
    if (!warning.isEmpty()) {
        warn(warning);
    }
    connected = false;
    return true;
}

// Serving ------------------------------------------------------------------------------------

PtyServer::StopReason PtyServer::Impl::serve() {
    if (!master.isValid() || (!core && !options.fleet)) {
        warn(QStringLiteral("serve() without an open pty"));
        return StopReason::Error;
    }
    exitPending = false;
    // A program may have opened the port before serving began.
    std::optional<StopReason> stop = followClient({}, false, Clock::now());
    while (!stop) {
        stop = serveRound();
    }
    return finish(*stop);
}

/// Lets the radio take the lines and send the bytes that are due, then sleeps until there is
/// more to do and follows what the program did meanwhile.
std::optional<StopReason> PtyServer::Impl::serveRound() {
    const TimePoint now = Clock::now();
    if (auto stop = deliverDueLines(now)) {
        return stop;
    }
    if (connected) {
        if (auto stop = transmit(now)) {
            return stop;
        }
    }
    Woken woken;
    if (auto stop = sleepUntilWork(now, woken)) {
        return stop;
    }
    if (woken.fleet != 0) {
        takeFleetCommands(Clock::now());
    }
    return takeWhatTheProgramDid(woken.master, Clock::now());
}

std::optional<StopReason> PtyServer::Impl::deliverDueLines(TimePoint now) {
    while (auto line = rx.takeLine(now)) {
        if (auto stop = deliver(*line)) {
            return stop;
        }
    }
    return std::nullopt;
}

/// Hands the bytes due by @p now to the pty. After the last answer of --exit-after-reads has
/// gone out, waits until the program has read it and stops.
std::optional<StopReason> PtyServer::Impl::transmit(TimePoint now) {
    if (backlog.isEmpty() && !exitPending) {
        WireTransmitter::Sent sent = tx->takeDue(now);
        for (const QByteArray& line : sent.lines) {
            trace(LogEvent::Kind::Sent, line);
        }
        backlog = std::move(sent.bytes);
        if (sent.exitReached) {
            exitPending = true;
            watch.watchReads();  // see waitUntilRead()
        }
    }
    if (!writeAvailable(master.get(), backlog)) {
        if (!watch.watchesHangups()) {
            warn(errnoText("writing to the pty"));
            return StopReason::Error;
        }
        (void)readMaster(now);
        if (auto stop = disconnect(now)) {
            return stop;
        }
    }
    if (exitPending && backlog.isEmpty()) {
        waitUntilRead();
        return StopReason::ExitAfterReads;
    }
    return std::nullopt;
}

/// Sleeps until the next line or byte is due, the program sends or opens or closes the port,
/// a fleet command comes, or stop() is called (then returns Stopped). @p woken gets what the
/// master and the fleet's commands reported.
std::optional<StopReason> PtyServer::Impl::sleepUntilWork(TimePoint now, Woken& woken) {
    std::optional<TimePoint> deadline = rx.nextLineTime();
    if (connected && backlog.isEmpty() && !exitPending) {
        deadline = earliest(deadline, tx->nextDue(now));
    }
    deadline = earliest(deadline, watch.nextLook(now, connected));
    pollfd fds[4] = {{wakeup.fd(), POLLIN, 0},
                     {-1, 0, 0},
                     {watch.eventFd(), POLLIN, 0},
                     {fleetFd, POLLIN, 0}};
    if (connected) {
        fds[1].fd = master.get();
        fds[1].events = short(POLLIN | (backlog.isEmpty() ? 0 : POLLOUT));
    }
    for (;;) {
        timespec timeout{};
        if (deadline) {
            timeout = toTimespec(*deadline - Clock::now());
        }
        if (::ppoll(fds, 4, deadline ? &timeout : nullptr, nullptr) >= 0) {
            break;
        }
        if (errno != EINTR) {
            warn(errnoText("ppoll"));
            return StopReason::Error;
        }
    }
    if (wakeup.take(fds[0].revents)) {
        return StopReason::Stopped;
    }
    woken.master = fds[1].revents;
    woken.fleet = fds[3].revents;
    return std::nullopt;
}

/// Reads what the program sent and follows its opening and closing of the port.
std::optional<StopReason> PtyServer::Impl::takeWhatTheProgramDid(short masterEvents,
                                                                 TimePoint now) {
    // What the program sent belongs to the connection as it was before the open and close
    // events that follow, unless the port was closed and reopened meanwhile.
    const ClientWatch::Events events = watch.takeEvents();
    bool hungUp = false;
    if (connected && !events.reopened()) {
        hungUp = !readMaster(now) || (masterEvents & (POLLHUP | POLLERR));
    }
    return followClient(events, hungUp, now);
}

std::optional<StopReason> PtyServer::Impl::followClient(const ClientWatch::Events& events,
                                                        bool masterHungUp, TimePoint now) {
    const std::vector<ClientWatch::Change> changes =
        watch.changes(events, connected, masterHungUp);
    if (auto stop = applyChanges(changes, now)) {
        return stop;
    }
    if (connected && (!events.isEmpty() || !changes.empty())) {
        (void)readMaster(now);
    }
    return std::nullopt;
}

std::optional<StopReason> PtyServer::Impl::applyChanges(
    const std::vector<ClientWatch::Change>& changes, TimePoint now) {
    for (const ClientWatch::Change change : changes) {
        if (change == ClientWatch::Change::Opened) {
            connect(now);
        } else if (auto stop = disconnect(now)) {
            return stop;
        }
    }
    return std::nullopt;
}

StopReason PtyServer::Impl::finish(StopReason reason) {
    // The radio on the line leaves with the simulator, and says what it holds.
    if (core && options.fleet) {
        unplugRadio(Clock::now());
    }
    switch (reason) {
        case StopReason::Stopped:
            trace(LogEvent::Kind::Event, "stopped");
            break;
        case StopReason::ExitAfterWrites:
            trace(LogEvent::Kind::Event, "exit after the last write: pty closed");
            closePty();
            break;
        case StopReason::ExitAfterReads:
            trace(LogEvent::Kind::Event, "exit after the last read: pty closed");
            closePty();
            break;
        case StopReason::Error:  // warned where it happened
            break;
    }
    return reason;
}

// The connection -----------------------------------------------------------------------------

/// Reads what the program sent; false when the master reports no program.
bool PtyServer::Impl::readMaster(TimePoint now) {
    QByteArray bytes;
    const bool programThere = readAvailable(master.get(), bytes);
    rx.push(bytes, now);
    return programThere;
}

/// Hands a complete line to the radio; returns a reason to stop, if any.
std::optional<StopReason> PtyServer::Impl::deliver(const WireReceiver::Line& line) {
    if (!core) {
        trace(LogEvent::Kind::Received, line.text, "no radio on the line");
        return std::nullopt;
    }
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

void PtyServer::Impl::connect(TimePoint now) {
    // Bytes left in the pty from an earlier connection would reach the new program.
    ::tcflush(master.get(), TCOFLUSH);
    rx.reset();
    tx->reset(now);
    tx->setNoise(options.noise && core);
    backlog.clear();
    if (core) {
        core->clientConnected();
    }
    connected = true;
    ++opens;
    trace(LogEvent::Kind::Event, "port opened by the program");
}

std::optional<StopReason> PtyServer::Impl::disconnect(TimePoint now) {
    // A serial port's close waits until its output has left, so the lines the program sent
    // before closing still reach the radio.
    for (const WireReceiver::Line& line : rx.takeAllLines()) {
        if (auto stop = deliver(line)) {
            return stop;
        }
    }
    rx.reset();
    const bool exitDiscarded = tx->reset(now);
    backlog.clear();
    ::tcflush(master.get(), TCOFLUSH);
    if (core) {
        core->clientDisconnected();
    }
    connected = false;
    ++closes;
    trace(LogEvent::Kind::Event, "port closed by the program: CP mode left");
    if (exitDiscarded) {
        return StopReason::ExitAfterReads;
    }
    return std::nullopt;
}

/// After the last answer of --exit-after-reads has been written: waits (boundedly) until the
/// program has read it, since closing the master discards unread bytes.
void PtyServer::Impl::waitUntilRead() {
    // Unread bytes show as POLLIN on a slave fd; n_tty's poll first waits for bytes still on
    // their way through the tty's flip buffer, which FIONREAD would not count.
    UniqueFd ownProbe;
    int probeFd = watch.slaveFd();
    if (probeFd < 0) {
        // Hangup detection holds no slave fd; the program's TIOCEXCL usually refuses one.
        ownProbe.reset(
            ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        probeFd = ownProbe.get();
    }
    if (probeFd < 0) {
        const timespec linger = toTimespec(kHangupModeLinger);
        pollfd fd{wakeup.fd(), POLLIN, 0};
        ::ppoll(&fd, 1, &linger, nullptr);
        return;
    }
    const TimePoint deadline = Clock::now() + kDrainTimeout;
    while (Clock::now() < deadline && connected) {
        const std::optional<short> unread = pollNow(probeFd, POLLIN);
        if (!unread || !(*unread & POLLIN)) {
            break;
        }
        // Woken early by the program's reads (IN_ACCESS) or its close.
        pollfd fds[2] = {{wakeup.fd(), POLLIN, 0}, {watch.eventFd(), POLLIN, 0}};
        const timespec timeout = toTimespec(kDrainPoll);
        if (::ppoll(fds, 2, &timeout, nullptr) > 0) {
            if (fds[0].revents & POLLIN) {
                break;
            }
            if ((fds[1].revents & POLLIN) &&
                applyChanges(watch.changes(watch.takeEvents(), connected, false),
                             Clock::now())) {
                break;
            }
        }
    }
}

// The fleet ---------------------------------------------------------------------------------

/// Reads the fleet's commands that have come and carries out each complete line.
void PtyServer::Impl::takeFleetCommands(TimePoint now) {
    char buffer[512];
    const ssize_t got = ::read(fleetFd, buffer, sizeof buffer);  // poll() said it will not block
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (got <= 0) {
        fleetFd = -1;
        tellFleet("no more commands: the radio on the line stays as it is");
        return;
    }
    fleetPending.append(buffer, got);
    for (qsizetype end = fleetPending.indexOf('\n'); end >= 0; end = fleetPending.indexOf('\n')) {
        const QByteArray line = fleetPending.first(end);
        fleetPending.remove(0, end + 1);
        if (!line.trimmed().isEmpty()) {
            runFleetCommand(line, now);
        }
    }
    if (fleetPending.size() > kMaxFleetLine) {
        warn(QStringLiteral("a fleet command of more than %1 bytes is ignored").arg(kMaxFleetLine));
        fleetPending.clear();
    }
}

void PtyServer::Impl::runFleetCommand(QByteArrayView line, TimePoint now) {
    QString error;
    const std::optional<FleetCommand> command = parseFleetCommand(line, &error);
    if (!command) {
        warn(error);
        return;
    }
    switch (command->kind) {
        case FleetCommand::Kind::Plug:
            plugNewRadio(*command, now);
            break;
        case FleetCommand::Kind::PlugBack:
            plugBack(command->radio, now);
            break;
        case FleetCommand::Kind::Unplug:
            if (core) {
                unplugRadio(now);
            } else {
                warn(QStringLiteral("unplug: no radio is plugged"));
            }
            break;
    }
}

/// A new radio with an EEPROM and faults of its own, numbered after the radios before it.
void PtyServer::Impl::plugNewRadio(const FleetCommand& plug, TimePoint now) {
    SimOptions radio = plug.faults.addedTo(options);
    radio.mmsi = plug.mmsi;
    const int number = int(radios.size()) + 1;
    radios.push_back(
        std::make_unique<RadioCore>(radio, initialImage(radio), seed + quint64(number)));
    plugIn(number, "plugged", now);
}

/// Radio @p number again, with its EEPROM and faults as they were when it left.
void PtyServer::Impl::plugBack(int number, TimePoint now) {
    if (number > int(radios.size())) {
        warn(QStringLiteral("plug back: radio %1 was never plugged").arg(number));
        return;
    }
    plugIn(number, "plugged back", now);
}

/// Radio @p number takes the place of the radio on the line, and comes on as a radio does
/// when plugged in; the log says @p how it came.
void PtyServer::Impl::plugIn(int number, const char* how, TimePoint now) {
    if (core) {
        unplugRadio(now);
    }
    numberOnTheLine = number;
    core = radios[size_t(number - 1)].get();
    core->powerOn();
    clearTheLine(now);
    tellFleet(radioOnTheLine() + ' ' + how + ", " + describeRadio(core->image()));
}

/// The radio leaves the line, which stays open: from now on nothing answers the program. It
/// keeps what it holds, should it be plugged back.
void PtyServer::Impl::unplugRadio(TimePoint now) {
    tellFleet(radioOnTheLine() + " unplugged, " + describeRadio(core->image()) +
              " writes=" + QByteArray::number(core->appliedWrites()));
    core = nullptr;
    clearTheLine(now);
}

/// What was on its way between the program and the radio when the radio changed is lost.
void PtyServer::Impl::clearTheLine(TimePoint now) {
    rx.reset();
    (void)tx->reset(now);
    tx->setNoise(options.noise && core && connected);
    backlog.clear();
}

QByteArray PtyServer::Impl::radioOnTheLine() const {
    return "radio " + QByteArray::number(numberOnTheLine);
}

}  // namespace pelora::sim
