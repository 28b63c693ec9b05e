#include <windows.h>

#include <QCoreApplication>

#include "frontend/end_request.h"

namespace pelora {

namespace {

std::function<void()> g_callback;

void handToTheProgram() {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [] { g_callback(); },
                              Qt::QueuedConnection);
}

// Runs on a thread of the console's own: the work is handed to the program's thread.
BOOL WINAPI handleControl(DWORD type) {
    switch (type) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            handToTheProgram();
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            // The console window closed, or the session ends: Windows ends the program as soon
            // as this returns, so it waits here (the system allows some seconds) until the
            // program has ended itself, with a Set's writes out.
            handToTheProgram();
            ::Sleep(INFINITE);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

void onEndRequest(std::function<void()> callback) {
    g_callback = std::move(callback);
    ::SetConsoleCtrlHandler(handleControl, TRUE);
}

}  // namespace pelora
