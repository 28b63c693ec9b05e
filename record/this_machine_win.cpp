#include <windows.h>
#define SECURITY_WIN32
#include <secext.h>

#include "record/this_machine.h"

namespace pelora {

QString operatingSystemUser() {
    wchar_t name[256];
    DWORD size = sizeof name / sizeof name[0];
    if (GetUserNameW(name, &size) && size > 0) {
        return QString::fromWCharArray(name, static_cast<qsizetype>(size - 1));
    }
    return qEnvironmentVariable("USERNAME");
}

QString technicianName() {
    // The display name of a domain or Microsoft account; a local account has none.
    wchar_t name[256];
    ULONG size = sizeof name / sizeof name[0];
    if (GetUserNameExW(NameDisplay, name, &size) && size > 0) {
        return QString::fromWCharArray(name, static_cast<qsizetype>(size));
    }
    return operatingSystemUser();
}

bool isProcessRunning(qint64 processId) {
    HANDLE process =
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId));
    if (!process) {
        // A process of another user that we may not open is still there.
        return GetLastError() == ERROR_ACCESS_DENIED;
    }
    DWORD exitCode = 0;
    const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

}  // namespace pelora
