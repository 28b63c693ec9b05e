#pragma once

#include <optional>
#include <string>
#include <vector>

/// @file
/// The COM ports Windows reports as present, read through SetupAPI and the devices' registry
/// keys. Uses the Win32 API alone, so that it builds without Qt.

namespace pelora::win {

struct ComPort {
    /// The name Device Manager shows: "USB Serial Port (COM9)".
    std::wstring friendlyName;
    /// The name to open the port by: "COM9".
    std::wstring portName;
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

}  // namespace pelora::win
