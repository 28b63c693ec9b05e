#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

/// @file
/// Hexadecimal text, as numbers and bytes travel on the link: read in either case, always
/// written in upper case with the digits of the line codec.

namespace pelora::hex {

/// The most digits parse() takes: seven hex digits always fit an int.
inline constexpr qsizetype kMaxDigits = 7;

/// The value of @p text when it is one to kMaxDigits hex digits of either case and nothing
/// else (no sign, prefix or blank).
[[nodiscard]] std::optional<int> parse(QByteArrayView text);

/// The value of @p text when it is exactly @p digits hex digits of either case.
[[nodiscard]] std::optional<int> parse(QByteArrayView text, qsizetype digits);

/// @p value (not negative) in upper-case hex, padded with leading zeros to @p minDigits.
[[nodiscard]] QByteArray format(int value, int minDigits);

/// Two upper-case hex digits a byte, first byte first ("\x21\x12" -> "2112").
[[nodiscard]] QByteArray encode(QByteArrayView bytes);

/// The bytes of hex text of either case, two digits a byte; nothing when the text has an odd
/// length or a character that is not a hex digit.
[[nodiscard]] std::optional<QByteArray> decode(QByteArrayView text);

}  // namespace pelora::hex
