#pragma once

#include <QSerialPort>
#include <QString>
#include <QtGlobal>

/// @file
/// The operating system's side of a serial port: one implementation per system.

namespace pelora::os {

/// The system's error code of the call that failed last on this thread.
[[nodiscard]] int lastError();

/// Bytes in the driver's output queue of @p openPort; 0 when unknown.
[[nodiscard]] qint64 outputQueue(const QSerialPort& openPort);

/// A hint for the operator when opening @p portPath failed with @p code, or empty.
[[nodiscard]] QString openFailureHint(int code, const QString& portPath);

}  // namespace pelora::os
