#pragma once

#include <QString>
#include <QtGlobal>

/// @file
/// The operating system's side of a serial port: one implementation per system.

namespace pelora::os {

/// The system's error code of the call that failed last on this thread.
[[nodiscard]] int lastError();

/// Bytes in the driver's output queue of the open port @p handle; 0 when unknown.
[[nodiscard]] qint64 outputQueue(qintptr handle);

/// A hint for the operator when opening @p portPath failed with @p code, or empty.
[[nodiscard]] QString openFailureHint(int code, const QString& portPath);

}  // namespace pelora::os
