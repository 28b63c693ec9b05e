#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QString>

#include <optional>

#include "ports/usb_adapter.h"
#include "protocol/errors.h"

Q_DECLARE_LOGGING_CATEGORY(lcPorts)

/// @file
/// The drop-down list of serial ports: every port the operating system reports, under its
/// friendly name, plus the entries the program adds itself, in port-number order.

namespace pelora {

/// One line of the port list.
struct PortEntry {
    /// What the list shows, ending in the port name in parentheses: "USB Serial Port (COM9)".
    QString text;
    /// The name to open the port by: "COM9", "ttyUSB0", "/dev/pts/4".
    QString portName;
    /// The USB adapter the port is on, where the system says.
    UsbAdapter adapter = {};

    friend bool operator==(const PortEntry&, const PortEntry&) = default;
};

/// The entry for a port under its description, "FT232R USB UART (ttyUSB0)", or under
/// "Serial Port" when the description is blank: "Serial Port (ttyS0)".
[[nodiscard]] PortEntry describedPort(const QString& description, const QString& portName);

/// A USB serial adapter that is plugged in but gives no working port.
struct AdapterWithoutPort {
    UsbAdapter adapter;
    DeviceProblem problem;
};

/// The USB serial adapters present now without a working port: on Linux those of a known chip
/// that no driver took, on Windows those whose driver is missing or fails.
[[nodiscard]] QList<AdapterWithoutPort> adaptersWithoutPort();

/// What is wrong with the driver of the port @p portName, when Windows reports a problem with
/// it; none on Linux, where a port without a driver has no name.
[[nodiscard]] std::optional<DeviceProblem> driverProblemOf(const QString& portName);

/// The name the operator knows an adapter by: its chip, else its product string, else its
/// USB ids ("1A86:7523").
[[nodiscard]] QString adapterName(const UsbAdapter& adapter);

/// The ports present now plus @p extraEntries, ordered by QuickSort. Called each time the
/// list opens, so that adapters plugged in or pulled out since show up at once.
/// @throws PortError as EnumSerialCommWithFriendlyName does.
[[nodiscard]] QList<PortEntry> GetSerialPort(const QList<PortEntry>& extraEntries);

/// Appends the serial ports present now, under their friendly names, to @p S and returns the
/// highest port number among them (0 when there is none).
/// @throws PortError when the operating system cannot list its ports, with the message
/// "System Error.  Code: <code>.", a line break and the system's own text.
int EnumSerialCommWithFriendlyName(QList<PortEntry>& S);

/// Orders entries @p first to @p last of @p list by port number, entries without a number
/// after all others. The exact steps decide the order of entries with equal numbers.
void QuickSort(QList<PortEntry>& list, qsizetype first, qsizetype last);

/// The number of the port named in the last parentheses of an entry's text: 5 for
/// "USB COM Port (COM5)", 4 for "Radio Simulator (/dev/pts/4)". None when the text names no
/// port or the name does not end in a number.
[[nodiscard]] std::optional<int> TakeComNum(const QString& entryText);

}  // namespace pelora
