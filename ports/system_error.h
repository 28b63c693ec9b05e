#pragma once

#include <QString>
#include <QtGlobal>

#include "errors.h"

/// @file
/// The operating system's side of a serial port: one implementation per system.

namespace pelora::os {

/// The system's error code of the call that failed last on this thread.
[[nodiscard]] int lastError();

/// Bytes in the driver's output queue of the open port @p handle; 0 when unknown.
[[nodiscard]] qint64 outputQueue(qintptr handle);

/// What it means when opening a port failed with the system's error @p code.
[[nodiscard]] PortError::Kind openFailureKind(int code);

/// The group whose members may use the port at @p portPath, where the system has one.
[[nodiscard]] QString groupAllowedToUse(const QString& portPath);

}  // namespace pelora::os
