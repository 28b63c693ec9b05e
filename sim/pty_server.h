#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>

#include "sim/client_watch.h"
#include "sim/sim_options.h"

/// @file
/// The simulated radio on a pseudo-terminal. A program opens devicePath() like any serial
/// port; baud rates do not matter on a pty, the server paces its bytes as a 57600 baud line.
///
/// Typical use on a thread (the GUI's --simulate):
/// @code
///   pelora::sim::SimOptions options;
///   options.mmsi = "211234567";                       // initial MMSI, nine digits
///   auto server = std::make_unique<pelora::sim::PtyServer>(options);
///   QString error;
///   if (server->open(&error) != pelora::sim::PtyServer::OpenStatus::Ok) { ... }
///   const QString port = server->devicePath();        // e.g. "/dev/pts/4"
///   std::thread thread([&server] { server->serve(); });
///   ...
///   server->stop();                                   // from any thread; serve() returns soon
///   thread.join();
///   server.reset();                                   // closes the pty
/// @endcode
/// The library installs no signal handlers and keeps no global state; stop() is
/// async-signal-safe, so a program's own handler may call it.

namespace pelora::sim {

/// Something worth logging, delivered on the serving thread.
struct LogEvent {
    enum class Kind {
        Received,  ///< a line received (text without CR); note says what the radio made of it
        Sent,      ///< a line whose last byte has been sent (text with its CR LF)
        Event,     ///< port opened or closed by the program, flood sent, EEPROM file written...
        Warning,   ///< always delivered, e.g. the EEPROM file could not be written
        Fleet,     ///< always delivered: a radio of the fleet plugged or unplugged
    };
    Kind kind;
    QByteArray text;
    QByteArray note;
};

class PtyServer {
public:
    enum class OpenStatus {
        Ok,
        BadEepromFile,  ///< --eeprom file present but unreadable or malformed
        PtyError,       ///< the pseudo-terminal could not be created
    };
    enum class StopReason {
        Stopped,          ///< stop() was called
        ExitAfterWrites,  ///< --exit-after-writes reached
        ExitAfterReads,   ///< --exit-after-reads reached
        Error,            ///< the pty failed; see the last Warning
    };
    /// How the server notices the program opening and closing the port.
    using ClientDetection = sim::ClientDetection;
    using LogHandler = std::function<void(const LogEvent&)>;

    explicit PtyServer(SimOptions options);
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    /// Call before open(). Received/Sent/Event go to the handler only with options.trace;
    /// Warnings always. The handler is called on the thread running serve().
    void setLogHandler(LogHandler handler);
    /// Call before open(); for tests of the fallback.
    void setClientDetection(ClientDetection detection);
    /// With options.fleet: the fleet's commands (fleet.h) come a line at a time from
    /// @p fd, for example standard input, which is read as it is (blocking or not) and never
    /// closed. A command that is not one is a Warning. Call before serve().
    void setFleetCommands(int fd);

    /// Loads the EEPROM image (--eeprom file if present, else the options) and creates the
    /// pseudo-terminal. On failure returns why and sets @p errorMessage.
    [[nodiscard]] OpenStatus open(QString* errorMessage = nullptr);
    /// The slave's device path, e.g. "/dev/pts/4"; valid after a successful open().
    [[nodiscard]] QString devicePath() const;
    /// The detection in use after open() (Auto resolved to what works).
    [[nodiscard]] ClientDetection clientDetection() const;

    /// How often the server has seen a program open / close the port so far. Thread-safe;
    /// e.g. for a test that must not reopen the port before the close has been noticed.
    [[nodiscard]] int clientOpens() const noexcept;
    [[nodiscard]] int clientCloses() const noexcept;

    /// Serves the port until stop() or an --exit-after-* count is reached. Call after open(),
    /// on one thread at a time.
    StopReason serve();
    /// Asks serve() to return; safe from any thread and from a signal handler, before or
    /// during serve().
    void stop() noexcept;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace pelora::sim
