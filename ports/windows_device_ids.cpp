/*
 * Extracts the USB ids, serial number and interface from Windows device instance ids, and shortens
 * location paths to the USB device. An instance id is split at its backslashes into enumerator,
 * device fields and instance; the fields are then split again and recognized by their prefixes.
 * The helpers work on views into the caller's text, and the results hold copies, so the input
 * needs to live only for the call.
 */
#include "ports/windows_device_ids.h"

#include <vector>

namespace pelora {

namespace {

// Keeps empty parts, so a text without the separator gives exactly one part, even when it is
// empty.
[[nodiscard]] std::vector<std::wstring_view> split(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        // For the last part end is npos, and the oversized count makes substr stop at the end of
        // the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::wstring_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

[[nodiscard]] wchar_t toAsciiUpper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

[[nodiscard]] bool equalsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (toAsciiUpper(a[i]) != toAsciiUpper(b[i])) {
            return false;
        }
    }
    return true;
}

[[nodiscard]] std::optional<unsigned> hexValue(std::wstring_view digits) {
    // At most four digits keep the value within 0xFFFF, so the 16-bit casts in parseUsbInstanceId
    // lose nothing.
    if (digits.empty() || digits.size() > 4) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (const wchar_t c : digits) {
        const wchar_t upper = toAsciiUpper(c);
        unsigned digit = 0;
        if (upper >= L'0' && upper <= L'9') {
            digit = static_cast<unsigned>(upper - L'0');
        } else if (upper >= L'A' && upper <= L'F') {
            digit = static_cast<unsigned>(upper - L'A' + 10);
        } else {
            return std::nullopt;
        }
        // For "0403" the value runs 0, 4, 64, 1027, which is 0x0403.
        value = value * 16 + digit;
    }
    return value;
}

/// The hex value of a field such as "VID_0403"; none for another field.
[[nodiscard]] std::optional<unsigned> fieldValue(std::wstring_view field, std::wstring_view name) {
    // The field must be longer than the prefix, so a bare "VID_" does not count.
    if (field.size() <= name.size() || !equalsIgnoringAsciiCase(field.substr(0, name.size()), name)) {
        return std::nullopt;
    }
    return hexValue(field.substr(name.size()));
}

/// Windows takes an adapter's serial number as the instance id when the adapter has one; it
/// makes one up, with '&' in it, when not.
[[nodiscard]] bool isMadeUpInstance(std::wstring_view instance) {
    return instance.empty() || instance.find(L'&') != std::wstring_view::npos;
}

}  // namespace

std::optional<WindowsUsbIds> parseUsbInstanceId(std::wstring_view instanceId) {
    const std::vector<std::wstring_view> parts = split(instanceId, L'\\');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    const bool ftdiBus = equalsIgnoringAsciiCase(parts[0], L"FTDIBUS");
    if (!ftdiBus && !equalsIgnoringAsciiCase(parts[0], L"USB")) {
        return std::nullopt;
    }
    // FTDI's driver joins the fields with '+' and puts the serial number, followed by the
    // port's letter, among them: VID_0403+PID_6010+FT1234ABB for port B.
    const std::vector<std::wstring_view> fields = split(parts[1], ftdiBus ? L'+' : L'&');
    std::optional<unsigned> vendor;
    std::optional<unsigned> product;
    WindowsUsbIds ids;
    for (const std::wstring_view field : fields) {
        if (const auto vid = fieldValue(field, L"VID_")) {
            vendor = vid;
        } else if (const auto pid = fieldValue(field, L"PID_")) {
            product = pid;
        } else if (const auto function = fieldValue(field, L"MI_")) {
            ids.interfaceNumber = static_cast<int>(*function);
        } else if (ftdiBus && field.size() > 1 && !isMadeUpInstance(field)) {
            // "FT1234ABB" splits into serial number "FT1234AB" and interface 1. A field that ends
            // in another character than A to D is ignored.
            const wchar_t letter = toAsciiUpper(field.back());
            if (letter >= L'A' && letter <= L'D') {
                ids.serialNumber = field.substr(0, field.size() - 1);
                ids.interfaceNumber = letter - L'A';
            }
        }
    }
    if (!vendor || !product) {
        return std::nullopt;
    }
    ids.vendorId = static_cast<std::uint16_t>(*vendor);
    ids.productId = static_cast<std::uint16_t>(*product);
    // With an "MI_" field the last part identifies one function and not the adapter, so it is not
    // taken as a serial number.
    if (!ftdiBus && !ids.interfaceNumber && !isMadeUpInstance(parts[2])) {
        ids.serialNumber = parts[2];
    }
    return ids;
}

std::wstring usbLocationOfPath(std::wstring_view locationPath) {
    // "#USBROOT(" does not match this text, so a path that ends at the root hub counts as one
    // without USB.
    if (locationPath.find(L"#USB(") == std::wstring_view::npos) {
        return {};
    }
    // Without a "#USBMI(" part this is npos, and substr then keeps the whole path.
    const std::size_t function = locationPath.find(L"#USBMI(");
    return std::wstring(locationPath.substr(0, function));
}

}  // namespace pelora
