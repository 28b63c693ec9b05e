#include <windows.h>

#include <QCoreApplication>

#include <atomic>

#include "interrupt.h"

namespace pelora::cli {

namespace {

std::atomic_bool g_interrupted = false;
std::function<void()> g_callback;

// Runs on a thread of the console's own: the work is handed to the program's thread.
BOOL WINAPI handleControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    g_interrupted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { g_callback(); },
                              Qt::QueuedConnection);
    return TRUE;
}

}  // namespace

void onInterrupt(std::function<void()> callback) {
    g_callback = std::move(callback);
    ::SetConsoleCtrlHandler(handleControl, TRUE);
}

bool wasInterrupted() { return g_interrupted; }

}  // namespace pelora::cli
