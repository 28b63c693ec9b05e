#include <windows.h>

#include <QCoreApplication>

#include "end_request.h"

namespace pelora {

namespace {

std::function<void()> g_callback;

// Runs on a thread of the console's own: the work is handed to the program's thread.
BOOL WINAPI handleControl(DWORD type) {
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT) {
        return FALSE;
    }
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { g_callback(); },
                              Qt::QueuedConnection);
    return TRUE;
}

}  // namespace

void onEndRequest(std::function<void()> callback) {
    g_callback = std::move(callback);
    ::SetConsoleCtrlHandler(handleControl, TRUE);
}

}  // namespace pelora
