#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <unistd.h>

#include "interrupt.h"

namespace pelora::cli {

namespace {

volatile std::sig_atomic_t g_interrupted = 0;
int g_wakePipe[2] = {-1, -1};

void handleSignal(int) {
    g_interrupted = 1;
    const char byte = 1;
    // Nothing can be done here about a full pipe: one byte already in it is enough.
    [[maybe_unused]] const auto written = ::write(g_wakePipe[1], &byte, 1);
}

}  // namespace

void onInterrupt(std::function<void()> callback) {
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
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool wasInterrupted() { return g_interrupted != 0; }

}  // namespace pelora::cli
