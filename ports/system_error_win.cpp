#include "system_error.h"

#include <windows.h>


namespace pelora::os {

int lastError() { return static_cast<int>(::GetLastError()); }

qint64 outputQueue(qintptr handle) {
    COMSTAT status{};
    DWORD errors = 0;
    if (!::ClearCommError(reinterpret_cast<HANDLE>(handle), &errors, &status)) {
        return 0;
    }
    return status.cbOutQue;
}

PortError::Kind openFailureKind(int code) {
    // Windows answers "access denied" for a port that another program has open.
    if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION) {
        return PortError::Kind::Busy;
    }
    return PortError::Kind::CannotOpen;
}

QString groupAllowedToUse(const QString&) { return {}; }

}  // namespace pelora::os
