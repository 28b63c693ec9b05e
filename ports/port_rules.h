#pragma once

#include <optional>
#include <string>
#include <string_view>

/// @file
/// Rules for reading port names, shared by every operating system. Plain C++ on wide
/// strings, so that the Windows scan, which uses the Win32 API alone, applies the same rules
/// as the Qt side.

namespace pelora {

/// The number of a Windows COM port name: "COM" in any letter case followed by decimal
/// digits and nothing else ("COM7" and "com7" give 7). Windows never names a COM port with
/// blanks, a sign or hex digits, so "COM 7", "COM+7", "LPT1", "COM" and "COM1A" are not COM
/// ports; neither is a number too large for an int.
[[nodiscard]] std::optional<int> comPortNumber(std::wstring_view portName);

/// The number that ends a port name, whichever system named it: 3 for "COM3", 0 for
/// "ttyUSB0", 12 for "ttyACM12", 4 for "/dev/pts/4". None when the name does not end in a
/// digit ("ttyS") or the number is too large for an int.
[[nodiscard]] std::optional<int> trailingPortNumber(std::wstring_view portName);

/// The text inside the last pair of parentheses of a list entry: "COM3" for
/// "Dual Port (A) Adapter (COM3)". None when the text has no such pair.
[[nodiscard]] std::optional<std::wstring_view> portNameInParentheses(std::wstring_view entryText);

/// A string read from the system up to its first NUL: the sizes the system reports may
/// include the terminator and whatever follows it in the buffer.
[[nodiscard]] std::wstring cutAtFirstNul(std::wstring text);

}  // namespace pelora
