#pragma once

#include <QString>

#include <optional>
#include <string_view>

#include "ports/usb_chips.h"

namespace pelora {

/// The USB serial adapter behind a port, as the system reports it; every field is empty when
/// the port is no USB device or the system does not say.
struct UsbAdapter {
    QString vendorId;      ///< four upper-case hex digits, "0403"
    QString productId;     ///< four upper-case hex digits, "6001"
    QString serialNumber;  ///< the adapter's own serial number, "A10K1XYZ"
    QString manufacturer;  ///< as the adapter names its maker, "FTDI"
    QString product;       ///< as the adapter names itself, "FT232R USB UART"
    /// Where it is plugged in: the bus and hub ports on Linux ("1-1.2"), the location path on
    /// Windows. The same for a cable left in one socket, across reboots.
    QString location;
    QString chip;  ///< the chip by name, "FTDI FT232R", when the table of chips knows it

    [[nodiscard]] bool isUsb() const { return !vendorId.isEmpty(); }

    friend bool operator==(const UsbAdapter&, const UsbAdapter&) = default;
};

/// The adapter behind @p portName ("COM9", "ttyUSB0" or a device path such as
/// "/dev/ttyUSB0").
[[nodiscard]] UsbAdapter usbAdapterOf(const QString& portName);

/// Four upper-case hex digits: "0403".
[[nodiscard]] QString usbIdText(quint16 id);

/// The chip with these ids (hex text); none when the table does not know it.
[[nodiscard]] std::optional<UsbChip> usbChipOf(const QString& vendorId, const QString& productId);

/// The chip's name for these ids (hex text), empty when the table does not know it.
[[nodiscard]] QString usbChipName(const QString& vendorId, const QString& productId);

/// A text of the chip table as a QString.
[[nodiscard]] QString chipText(std::string_view text);

}  // namespace pelora
