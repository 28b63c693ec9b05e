#pragma once

#include <QString>

#include "ports/serial_ports.h"

/// @file
/// The port that --port names, and a port as `ports` prints it.

namespace pelora::cli {

/// One port as `ports` prints it: device, label, chip, serial number and USB location,
/// TAB-separated (empty where the system does not say).
[[nodiscard]] QString portLine(const PortEntry& entry);

/// The device --port names: the argument itself, or the one present port whose adapter it
/// names ("usb-serial:...", "usb-location:..."). Anything but one such port ends the command
/// with the candidates listed.
[[nodiscard]] QString deviceNamed(const QString& argument);

}  // namespace pelora::cli
