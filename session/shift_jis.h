#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

/// @file
/// The Shift_JIS that spreadsheets save on a Japanese Windows, decoded by a converter this
/// system has; one file per system.

namespace pelora {

/// The text of @p bytes in code page 932, Microsoft's Shift_JIS (JIS X 0208 with the NEC and
/// IBM extensions that Windows adds). None when any byte sequence is not a character of it,
/// a character cut off at the end included.
[[nodiscard]] std::optional<QString> fromShiftJis(QByteArrayView bytes);

}  // namespace pelora
