#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>

/// @file
/// The layout of a command line on the serial link, in both directions.
///
/// Every byte on the link is one character (Latin-1): text is kept as QByteArray so that a
/// received byte keeps its code. This header is the one place that knows the exact bytes of
/// the protocol.

namespace pelora {

// The line's characters and the checksum's digits keep the names the product's documents give
// them (docs/names.md); the other constants follow the kName style.
inline constexpr char Header = '#';
inline constexpr char TAB = '\t';
inline constexpr char CR = '\r';
inline constexpr char LF = '\n';
inline constexpr QByteArrayView CRLF{"\r\n"};
inline constexpr QByteArrayView HexTable{"0123456789ABCDEF"};

/// Special commands: no fields, no checksum.
namespace cmd {
inline constexpr QByteArrayView kPrefix{"#CMD"};
inline constexpr QByteArrayView kSync{"#CMDSY"};
inline constexpr QByteArrayView kOk{"#CMDOK"};
inline constexpr QByteArrayView kUnknown{"#CMDUN"};
inline constexpr QByteArrayView kSumMismatch{"#CMDSM"};
}  // namespace cmd

/// Command words of EEPROM command lines.
namespace eep {
inline constexpr QByteArrayView kReadRequest{"#CEPRD"};
inline constexpr QByteArrayView kWriteRequest{"#CEPWR"};
inline constexpr QByteArrayView kAnswer{"#CEPDT"};
}  // namespace eep

/// Number of fields a received line is split into; fields past the last are dropped.
inline constexpr int kRxFieldCount = 21;
using RxFields = std::array<QByteArray, kRxFieldCount>;

/// Checksum of the covered text: XOR of all codes, modulo 255, as two upper-case hex digits.
[[nodiscard]] QByteArray CalcCheckSum(QByteArrayView Str);

/// A special command as sent: the command and CR LF.
[[nodiscard]] QByteArray specialCommandLine(QByteArrayView command);

/// An EEPROM command line without data (a read request) as sent: command, address and length
/// fields, each followed by TAB, then the checksum of all that, then CR LF.
[[nodiscard]] QByteArray eepromLine(QByteArrayView command, QByteArrayView address,
                                    QByteArrayView length);

/// An EEPROM command line with a data field (a write request or an answer), laid out as above
/// with the data field and its TAB before the checksum.
[[nodiscard]] QByteArray eepromLine(QByteArrayView command, QByteArrayView address,
                                    QByteArrayView length, QByteArrayView data);

/// True when the last two characters of a received line (without terminator) are exactly the
/// checksum of the characters before them. Case-sensitive: lower-case digits never match.
[[nodiscard]] bool checksumMatches(QByteArrayView line);

/// Splits a line at its TABs into @p fields: field n goes to element n; elements past the
/// line's last field keep their contents; fields past element 20 are dropped.
void DecCmdPrm(QByteArrayView T, RxFields& fields);

}  // namespace pelora
