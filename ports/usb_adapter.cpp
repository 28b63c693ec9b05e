/*
 * Converts USB ids to hex text and finds chips by that text, linking the Qt strings to the plain
 * C++ chip table.
 */
#include "ports/usb_adapter.h"

#include "ports/usb_chips.h"

namespace pelora {

QString usbIdText(quint16 id) {
    // Padding and upper case give one fixed form: 0x403 becomes "0403".
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper();
}

std::optional<UsbChip> usbChipOf(const QString& vendorId, const QString& productId) {
    bool vendorOk = false;
    bool productOk = false;
    const uint vendor = vendorId.toUInt(&vendorOk, 16);
    const uint product = productId.toUInt(&productOk, 16);
    // Empty text fails to parse. Larger values are refused because the casts below would cut
    // 0x10403 down to 0x0403.
    if (!vendorOk || !productOk || vendor > 0xFFFF || product > 0xFFFF) {
        return std::nullopt;
    }
    return usbChip(static_cast<std::uint16_t>(vendor), static_cast<std::uint16_t>(product));
}

QString usbChipName(const QString& vendorId, const QString& productId) {
    const std::optional<UsbChip> chip = usbChipOf(vendorId, productId);
    return chip ? chipText(chip->name) : QString();
}

QString chipText(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace pelora
