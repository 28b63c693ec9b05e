#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// @file
/// What Windows' device instance ids say about a USB serial adapter. Plain C++ on wide
/// strings: the Windows scan reads the ids through SetupAPI and CfgMgr32, these functions
/// only read the text, so that they are tested on every system.

namespace pelora {

struct WindowsUsbIds {
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    /// The adapter's own serial number; empty when the id holds none (Windows then makes up
    /// an instance id such as "5&1E7E9CEB&0&3", or the id is one function of a composite
    /// device, whose serial number is in its parent's id).
    std::wstring serialNumber;
    /// The interface of a composite device ("MI_01"), or the port FTDI's driver names by the
    /// letter after the serial number (A is 0); none for a device with one interface.
    std::optional<int> interfaceNumber;

    friend bool operator==(const WindowsUsbIds&, const WindowsUsbIds&) = default;
};

/// Reads a device instance id of the USB or FTDIBUS enumerator:
/// "USB\VID_0403&PID_6001\A12BC3D4", "USB\VID_10C4&PID_EA60&MI_00\6&2C4A1F1E&0&0000",
/// "FTDIBUS\VID_0403+PID_6001+A12BC3D4A\0000". None for an id of another enumerator
/// ("ACPI\PNP0501\1") or without vendor and product ids.
[[nodiscard]] std::optional<WindowsUsbIds> parseUsbInstanceId(std::wstring_view instanceId);

/// The USB part of a device's location path, which names the controller and the hub ports
/// down to the device and stays the same for a cable left in one socket:
/// "PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(2)#USB(3)" for the function
/// "PCIROOT(0)#PCI(1400)#USBROOT(0)#USB(2)#USB(3)#USBMI(0)". Empty for a path without USB.
[[nodiscard]] std::wstring usbLocationOfPath(std::wstring_view locationPath);

}  // namespace pelora
