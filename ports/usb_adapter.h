#pragma once

#include <QString>

namespace pelora {

/// The USB serial adapter behind a port, as the system reports it; every field is empty when
/// the port is no USB device or the system does not say.
struct UsbAdapter {
    QString vendorId;      ///< four upper-case hex digits, "0403"
    QString productId;     ///< four upper-case hex digits, "6001"
    QString serialNumber;  ///< the adapter's own serial number, "A10K1XYZ"
};

/// The adapter behind @p portName ("COM9", "ttyUSB0" or a device path such as
/// "/dev/ttyUSB0").
[[nodiscard]] UsbAdapter usbAdapterOf(const QString& portName);

}  // namespace pelora
