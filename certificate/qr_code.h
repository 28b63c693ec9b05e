#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

namespace pelora {

/// A QR code as its modules: size × size, true for dark.
struct QrCode {
    int size = 0;
    QList<bool> dark;

    [[nodiscard]] bool isDark(int x, int y) const { return dark.at(y * size + x); }
};

/// @p text (UTF-8) as a QR code with medium error correction; none when it does not fit.
[[nodiscard]] std::optional<QrCode> encodeQr(const QByteArray& text);

}  // namespace pelora
