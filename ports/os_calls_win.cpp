#include "os_calls.h"

#include <windows.h>

namespace pelora::os {

int lastError() { return static_cast<int>(::GetLastError()); }

qint64 outputQueue(const QSerialPort& openPort) {
    COMSTAT status{};
    DWORD errors = 0;
    if (!::ClearCommError(openPort.handle(), &errors, &status)) {
        return 0;
    }
    return status.cbOutQue;
}

// A driver without modem lines turns their requests down as not supported; Qt leaves that
// code unclassified. Wine answers so for a port that is a pseudo-terminal.
bool meansNoModemLines(int code) { return code == ERROR_NOT_SUPPORTED; }

PortError::Kind openFailureKind(int code) {
    // Windows answers "access denied" for a port that another program has open.
    if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION) {
        return PortError::Kind::Busy;
    }
    return PortError::Kind::CannotOpen;
}

QString groupAllowedToUse(const QString&) { return {}; }

}  // namespace pelora::os
