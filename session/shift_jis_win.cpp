#include <windows.h>

#include <limits>

#include "session/shift_jis.h"

namespace pelora {

namespace {

// Windows' own Shift_JIS; the Qt for Windows is built without ICU and knows no other.
constexpr UINT kShiftJisCodePage = 932;

}  // namespace

std::optional<QString> fromShiftJis(QByteArrayView bytes) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t));
    if (bytes.isEmpty()) {
        return QString();
    }
    if (bytes.size() > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    // MB_ERR_INVALID_CHARS refuses what the system would otherwise turn into its default
    // character: a byte sequence the code page does not have, or a lead byte at the end.
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                           size, nullptr, 0);
    if (length == 0) {
        return std::nullopt;
    }
    QString text(length, Qt::Uninitialized);
    MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, bytes.data(), size,
                        reinterpret_cast<wchar_t*>(text.data()), length);
    return text;
}

}  // namespace pelora
