#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

#include "frontend/end_request.h"

namespace pelora {

namespace {

int g_wakePipe[2] = {-1, -1};

// A signal handler may do next to nothing: one byte into a pipe wakes the event loop.
void handleSignal(int) {
    const char byte = 1;
    // Nothing can be done here about a full pipe: one byte already in it is enough.
    [[maybe_unused]] const auto written = ::write(g_wakePipe[1], &byte, 1);
}

}  // namespace

void onEndRequest(std::function<void()> callback) {
    if (::pipe(g_wakePipe) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(g_wakePipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [callback = std::move(callback)] {
        char byte = 0;
        [[maybe_unused]] const auto read = ::read(g_wakePipe[0], &byte, 1);
        callback();
    });
    // Without SA_RESTART, a prompt blocked in read() returns at once.
    struct sigaction action {};
    action.sa_handler = handleSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        ::sigaction(signal, &action, nullptr);
    }
    // After a hang-up the output may go to a pipe nobody reads any more (an SSH session's):
    // writing there must fail, not kill the program before it has ended its Set.
    ::signal(SIGPIPE, SIG_IGN);
}

}  // namespace pelora
