#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

/// @file
/// The USB serial chips found on radio programming cables, known by their USB vendor and
/// product ids. Plain C++, shared with the Windows scan.

namespace pelora {

struct UsbChip {
    std::uint16_t vendorId;
    std::uint16_t productId;
    /// What the operator reads: "FTDI FT232R".
    std::string_view name;
    /// The Linux kernel's driver for it, which must be loaded for the port to appear.
    std::string_view linuxDriver;
    /// Where its Windows driver comes from.
    std::string_view windowsDriverSource;
};

/// The chip with these ids; none for an adapter the table does not know.
[[nodiscard]] std::optional<UsbChip> usbChip(std::uint16_t vendorId, std::uint16_t productId);

}  // namespace pelora
