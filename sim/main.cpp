// radio-sim: the simulated radio on a pseudo-terminal. See simUsage() for the options.

#include <unistd.h>

#include <QStringList>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>

#include "protocol/exchange_ring.h"
#include "sim/pty_server.h"
#include "sim/sim_options.h"

namespace {

using pelora::sim::LogEvent;
using pelora::sim::PtyServer;

// A signal handler takes no user data, so it reaches the server through this pointer; while it is
// null the handler does nothing.
std::atomic<PtyServer*> g_server{nullptr};

void onStopSignal(int) {
    // stop() writes to an eventfd and may change errno, which the interrupted code could be about
    // to test.
    const int savedErrno = errno;
    if (PtyServer* server = g_server.load()) {
        server->stop();
    }
    errno = savedErrno;
}

/// Local wall-clock time with microseconds, e.g. "14:03:07.123456".
QByteArray timestamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Keeps only the part below a second: 12345678 microseconds since the epoch give 345678.
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() %
        1'000'000;
    std::tm local{};
    ::localtime_r(&seconds, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%06lld", local.tm_hour, local.tm_min,
                  local.tm_sec, static_cast<long long>(micros));
    return text;
}

void printLogEvent(const LogEvent& event) {
    const char* kind = "";
    switch (event.kind) {
        case LogEvent::Kind::Received:
            kind = "RX";
            break;
        case LogEvent::Kind::Sent:
            kind = "TX";
            break;
        case LogEvent::Kind::Event:
            kind = "--";
            break;
        case LogEvent::Kind::Warning:
            kind = "warning:";
            break;
        case LogEvent::Kind::Fleet:
            kind = "fleet:";
            break;
    }
    // Lines from the wire may hold arbitrary bytes, so they are escaped; the other kinds are
    // printed as they come.
    const bool isLine =
        event.kind == LogEvent::Kind::Received || event.kind == LogEvent::Kind::Sent;
    const QByteArray text = isLine ? pelora::escapedBytes(event.text) : event.text;
    if (event.note.isEmpty()) {
        std::fprintf(stderr, "radio-sim %s %s %s\n", timestamp().constData(), kind,
                     text.constData());
    } else {
        std::fprintf(stderr, "radio-sim %s %s %s  (%s)\n", timestamp().constData(), kind,
                     text.constData(), event.note.constData());
    }
}

}  // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const pelora::sim::ParseResult parsed = pelora::sim::parseSimOptions(arguments);
    switch (parsed.status) {
        case pelora::sim::ParseResult::Status::Help:
            std::fputs(parsed.message.toLocal8Bit().constData(), stdout);
            return 0;
        case pelora::sim::ParseResult::Status::Error:
            std::fprintf(stderr, "radio-sim: %s\nTry 'radio-sim --help'.\n",
                         parsed.message.toLocal8Bit().constData());
            return 2;
        case pelora::sim::ParseResult::Status::Run:
            break;
    }

    PtyServer server(parsed.options);
    // Set before open(), which can already warn, for example that --mmsi is ignored when an EEPROM
    // file was loaded.
    server.setLogHandler(printLogEvent);
    if (parsed.options.fleet) {
        server.setFleetCommands(STDIN_FILENO);
    }
    QString error;
    // Exit status 2 stands for bad input (the options or the EEPROM file), 1 for a pty that could
    // not be set up.
    switch (server.open(&error)) {
        case PtyServer::OpenStatus::Ok:
            break;
        case PtyServer::OpenStatus::BadEepromFile:
            std::fprintf(stderr, "radio-sim: --eeprom: %s\n", error.toLocal8Bit().constData());
            return 2;
        case PtyServer::OpenStatus::PtyError:
            std::fprintf(stderr, "radio-sim: %s\n", error.toLocal8Bit().constData());
            return 1;
    }

    // Stored before the handlers are installed, so that a signal finds the server. One that
    // arrives before serve() sleeps is kept in the eventfd until serve() polls it.
    g_server.store(&server);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);

    // Log lines go to stderr, so a script can read the device path as the one line on stdout.
    std::printf("%s\n", server.devicePath().toLocal8Bit().constData());
    // A piped stdout is fully buffered; without the flush its reader would wait for the path while
    // serve() runs.
    std::fflush(stdout);

    const PtyServer::StopReason reason = server.serve();
    // The handlers stay installed, so a late signal must find null rather than a server about to
    // be destroyed.
    g_server.store(nullptr);
    // A stop by signal or by one of the exit options counts as success.
    return reason == PtyServer::StopReason::Error ? 1 : 0;
}
