#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "ports/usb_adapter.h"

/// @file
/// The USB adapters behind Linux's serial ports, as sysfs describes them. Everything is read
/// below a root folder, "/sys" on a running system, so that a test can point it at a tree of
/// its own.

namespace pelora {

/// Where a tty sits in the USB tree, read from its device's path in sysfs.
struct SysfsUsbPath {
    /// The folder of the USB device itself, which holds idVendor, serial and the rest.
    QString devicePath;
    /// The bus and the hub ports down to the device: "1-1.2".
    QString location;
    /// The device's interface that the tty belongs to: 1 for "1-1.2:1.1".
    int interfaceNumber = 0;

    friend bool operator==(const SysfsUsbPath&, const SysfsUsbPath&) = default;
};

/// Reads the resolved path of a tty's device, such as
/// "/sys/devices/pci0000:00/0000:00:14.0/usb1/1-1/1-1.2/1-1.2:1.0/ttyUSB0". None for a tty
/// that is no USB device (a port on the mainboard, a pseudo-terminal).
[[nodiscard]] std::optional<SysfsUsbPath> parseSysfsUsbPath(const QString& devicePath);

/// The adapter behind the tty @p portName ("ttyUSB0" or "/dev/ttyUSB0") under @p sysfsRoot.
[[nodiscard]] UsbAdapter sysfsAdapterOf(const QString& sysfsRoot, const QString& portName);

/// A USB device whose chip the table knows but that has no tty: no driver took it.
struct AdapterWithoutTty {
    UsbAdapter adapter;
    QString driver;  ///< the kernel module that should have, "ch341"
};

/// The USB serial adapters present under @p sysfsRoot that have no serial port.
[[nodiscard]] QList<AdapterWithoutTty> sysfsAdaptersWithoutTty(const QString& sysfsRoot);

}  // namespace pelora
