#include "ports/os_calls.h"

#include <windows.h>

#include "ports/serial_ports.h"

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

PortError openFailure(const QString& portName, int code, const QString& systemText) {
    // Windows answers "access denied" for a port that another program has open, and does
    // not say which program.
    if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION) {
        return PortError(PortError::Kind::Busy, code, systemText);
    }
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
        // A port whose driver fails keeps its name in Device Manager, but cannot be opened.
        if (const std::optional<DeviceProblem> problem = driverProblemOf(portName)) {
            return PortError(PortError::Kind::DriverProblem, code, systemText)
                .withDeviceProblem(*problem);
        }
        return PortError(PortError::Kind::NotFound, code, systemText);
    }
    return PortError(PortError::Kind::CannotOpen, code, systemText);
}

std::optional<PortError> accessProblem(const QString& portName) {
    // Whether another program has the port open shows only by opening it.
    if (const std::optional<DeviceProblem> problem = driverProblemOf(portName)) {
        return PortError(PortError::Kind::DriverProblem).withDeviceProblem(*problem);
    }
    return std::nullopt;
}

}  // namespace pelora::os
