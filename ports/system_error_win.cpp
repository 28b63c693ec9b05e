#include "system_error.h"

#include <windows.h>

#include <QCoreApplication>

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

QString openFailureHint(int code, const QString&) {
    if (code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION) {
        return QCoreApplication::translate(
            "ComPort", "このポートは他のプログラムが使用中です。そのプログラムを終了してください。");
    }
    return {};
}

}  // namespace pelora::os
