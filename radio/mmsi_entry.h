#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

/// @file
/// The operator's MMSI entry: which keys are typed, and which texts are an MMSI.

namespace pelora {

/// The characters the entry box takes besides backspace.
inline constexpr QStringView AcceptStrN = u"0123456789";

/// @p Key itself when it is an ASCII digit or backspace, else the character 0 (discard).
[[nodiscard]] QChar KeyCheckN(QChar Key);

/// Valid MMSIs, both ends included.
inline constexpr int kMmsiMin = 200000000;
inline constexpr int kMmsiMax = 799999999;

/// The outcome of checking an entered text, in the order of the checks.
enum class MmsiEntryCheck {
    WrongLength,  ///< not nine characters
    NotANumber,   ///< nine characters, not all ASCII decimal digits
    OutOfRange,   ///< nine digits outside kMmsiMin..kMmsiMax
    Valid,
};
[[nodiscard]] MmsiEntryCheck checkMmsiEntry(const QString& text);

/// The MMSI field for nine valid digits: the digits followed by "0".
[[nodiscard]] QByteArray mmsiFieldFor(const QString& digits);

}  // namespace pelora
