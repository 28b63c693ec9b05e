/*
 * Holds a fixed table of USB serial chips and finds an entry by its pair of vendor and product id
 * with a linear search. An entry also carries the name to show, the Linux driver and the source of
 * the Windows driver. The table is built at compile time from string literals, so the string views
 * in a returned copy stay valid for the whole run.
 */
#include "ports/usb_chips.h"

#include <array>

namespace pelora {

namespace {

// The entries of one vendor share one of these texts, which on Windows reaches the operator's side
// through DeviceProblem::driver.
constexpr std::string_view kFtdiDriver = "FTDI's VCP driver (ftdichip.com)";
constexpr std::string_view kSiliconLabsDriver = "the Silicon Labs CP210x VCP driver (silabs.com)";
constexpr std::string_view kWchDriver = "WCH's CH341SER driver (wch-ic.com)";
constexpr std::string_view kProlificDriver = "Prolific's PL2303 driver (prolific.com.tw)";

// The ids and chip names are those of the Linux kernel's USB serial drivers:
// drivers/usb/serial/ftdi_sio_ids.h, cp210x.c, ch341.c and pl2303.h, limited to the chips
// that programming cables are built with.
constexpr std::array kChips{
    UsbChip{0x0403, 0x6001, "FTDI FT232R", "ftdi_sio", kFtdiDriver},
    UsbChip{0x0403, 0x6010, "FTDI FT2232", "ftdi_sio", kFtdiDriver},
    UsbChip{0x0403, 0x6011, "FTDI FT4232H", "ftdi_sio", kFtdiDriver},
    UsbChip{0x0403, 0x6014, "FTDI FT232H", "ftdi_sio", kFtdiDriver},
    UsbChip{0x0403, 0x6015, "FTDI FT231X", "ftdi_sio", kFtdiDriver},
    UsbChip{0x10C4, 0xEA60, "Silicon Labs CP210x", "cp210x", kSiliconLabsDriver},
    UsbChip{0x10C4, 0xEA70, "Silicon Labs CP2105", "cp210x", kSiliconLabsDriver},
    UsbChip{0x10C4, 0xEA71, "Silicon Labs CP2108", "cp210x", kSiliconLabsDriver},
    UsbChip{0x1A86, 0x7522, "WCH CH340", "ch341", kWchDriver},
    UsbChip{0x1A86, 0x7523, "WCH CH340/CH341", "ch341", kWchDriver},
    UsbChip{0x1A86, 0x5523, "WCH CH341", "ch341", kWchDriver},
    UsbChip{0x067B, 0x2303, "Prolific PL2303", "pl2303", kProlificDriver},
    UsbChip{0x067B, 0x23A3, "Prolific PL2303GC", "pl2303", kProlificDriver},
    UsbChip{0x067B, 0x23B3, "Prolific PL2303GB", "pl2303", kProlificDriver},
    UsbChip{0x067B, 0x23C3, "Prolific PL2303GT", "pl2303", kProlificDriver},
    UsbChip{0x067B, 0x23D3, "Prolific PL2303GL", "pl2303", kProlificDriver},
    UsbChip{0x067B, 0x23E3, "Prolific PL2303GE", "pl2303", kProlificDriver},
    UsbChip{0x067B, 0x23F3, "Prolific PL2303GS", "pl2303", kProlificDriver},
};

}  // namespace

// Both ids have to match: 0x0403 with an unlisted product id gives none, although the vendor is in
// the table. No pair occurs twice, so the order of the entries does not affect the result.
std::optional<UsbChip> usbChip(std::uint16_t vendorId, std::uint16_t productId) {
    for (const UsbChip& chip : kChips) {
        if (chip.vendorId == vendorId && chip.productId == productId) {
            return chip;
        }
    }
    return std::nullopt;
}

}  // namespace pelora
