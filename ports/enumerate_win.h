#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// @file
/// The COM ports Windows reports as present, read through SetupAPI and the devices' registry
/// keys. Uses the Win32 API alone, so that it builds without Qt.

namespace pelora::win {

/// The USB device behind a port, or one that gives no port, as Windows knows it.
struct UsbDevice {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::wstring serialNumber;  ///< empty when the adapter has none
    std::wstring manufacturer;  ///< the driver's name for the maker: "FTDI"
    std::wstring product;       ///< as the adapter names itself: "FT232R USB UART"
    std::wstring location;      ///< the location path of the USB device
};

struct ComPort {
    /// The name Device Manager shows: "USB Serial Port (COM9)".
    std::wstring friendlyName;
    /// The name to open the port by: "COM9".
    std::wstring portName;
    /// Set for a port on a USB adapter.
    std::optional<UsbDevice> usb;
    /// The device's problem code (CM_PROB_*) when its driver does not work; 0 when it does.
    unsigned long problemCode = 0;
};

/// A USB device with a problem code and no working port: no driver installed, or one that
/// does not start it.
struct BrokenDevice {
    UsbDevice usb;
    unsigned long problemCode = 0;
};

/// A Win32 call failed; the scan could not start.
struct SystemError {
    unsigned long code = 0;
    /// "System Error.  Code: <code>." followed by a line break and the system's own text.
    std::wstring message;
};

struct ComPortScan {
    /// In the order Windows lists the devices.
    std::vector<ComPort> ports;
    /// The highest COM number among the ports; 0 when there is none.
    int highestNumber = 0;
    /// Set when the port class or its device list could not be read; the ports are then empty.
    std::optional<SystemError> error;
};

/// Lists the present devices of the "Ports" class whose registry names a COM port. A device
/// that cannot be read completely is left out rather than failing the whole list.
[[nodiscard]] ComPortScan scanComPorts();

/// The present USB devices, and the functions of composite ones, that have a problem code.
[[nodiscard]] std::vector<BrokenDevice> scanBrokenUsbDevices();

/// The problem code of the device whose value CM_PROB_FAILED_INSTALL and its like mean that
/// no driver is installed.
[[nodiscard]] bool meansNoDriverInstalled(unsigned long problemCode);

}  // namespace pelora::win
