#pragma once

#include <QSerialPort>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "protocol/errors.h"

/// @file
/// The operating-system calls of the port layer, beyond what Qt Serial Port offers: one
/// implementation per system.

namespace pelora::os {

/// The system's error code of the call that failed last on this thread.
[[nodiscard]] int lastError();

/// Bytes in the driver's output queue of @p openPort; 0 when unknown.
[[nodiscard]] qint64 outputQueue(const QSerialPort& openPort);

/// True when setting a modem line failed with the system's error @p code because the port has
/// no such lines, as a pseudo-terminal or a virtual port may not; Qt tells some of these codes
/// apart itself, not all.
[[nodiscard]] bool meansNoModemLines(int code);

/// Why opening @p portName failed with the system's error @p code and @p systemText: the
/// kind, and what the operator needs to put it right (the group that may use the port, the
/// program that holds it, the adapter whose driver fails), as far as the system says.
[[nodiscard]] PortError openFailure(const QString& portName, int code, const QString& systemText);

/// What would keep this user from opening @p portName, found without opening it (opening
/// toggles the modem lines a radio may react to); none when nothing is seen.
[[nodiscard]] std::optional<PortError> accessProblem(const QString& portName);

}  // namespace pelora::os
