/*
 * Reads port names and numbers from wide strings, comparing character codes directly so that the
 * locale has no influence. Both number readers hand their digits to one strict decimal parser; one
 * requires a prefix and digits up to the end, the other walks back from the end to find them. Text
 * that does not fit gives an empty optional.
 */
#include "ports/port_rules.h"

#include <limits>

namespace pelora {

namespace {

constexpr std::wstring_view kComPrefix = L"COM";
constexpr int kDecimalBase = 10;

[[nodiscard]] bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

[[nodiscard]] wchar_t toAsciiUpper(wchar_t c) {
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

[[nodiscard]] bool startsWithIgnoringAsciiCase(std::wstring_view text, std::wstring_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (toAsciiUpper(text[i]) != toAsciiUpper(prefix[i])) {
            return false;
        }
    }
    return true;
}

/// The value of a text made only of decimal digits; none for any other text, the empty one
/// included, and for a value too large for an int.
[[nodiscard]] std::optional<int> decimalValue(std::wstring_view digits) {
    if (digits.empty()) {
        return std::nullopt;
    }
    int value = 0;
    for (wchar_t c : digits) {
        if (!isDigit(c)) {
            return std::nullopt;
        }
        const int digit = c - L'0';
        // Checked before multiplying, because signed overflow is undefined. With a 32-bit int,
        // 214748364 followed by 7 passes (the limit is 214748364), but followed by 8 the limit is
        // 214748363 and the number is refused.
        if (value > (std::numeric_limits<int>::max() - digit) / kDecimalBase) {
            return std::nullopt;
        }
        value = value * kDecimalBase + digit;
    }
    return value;
}

}  // namespace

std::optional<int> comPortNumber(std::wstring_view portName) {
    if (!startsWithIgnoringAsciiCase(portName, kComPrefix)) {
        return std::nullopt;
    }
    return decimalValue(portName.substr(kComPrefix.size()));
}

std::optional<int> trailingPortNumber(std::wstring_view portName) {
    std::size_t digitsStart = portName.size();
    while (digitsStart > 0 && isDigit(portName[digitsStart - 1])) {
        --digitsStart;
    }
    // A name without trailing digits leaves an empty view here, which decimalValue turns into
    // none.
    return decimalValue(portName.substr(digitsStart));
}

std::optional<std::wstring_view> portNameInParentheses(std::wstring_view entryText) {
    const std::size_t close = entryText.rfind(L')');
    if (close == std::wstring_view::npos) {
        return std::nullopt;
    }
    const std::size_t open = entryText.rfind(L'(', close);
    if (open == std::wstring_view::npos) {
        return std::nullopt;
    }
    // The result points into the caller's text and is valid only while that text lives; "()" gives
    // an empty view, not none.
    return entryText.substr(open + 1, close - open - 1);
}

std::wstring cutAtFirstNul(std::wstring text) {
    const std::size_t nul = text.find(L'\0');
    if (nul != std::wstring::npos) {
        text.resize(nul);
    }
    return text;
}

}  // namespace pelora
