#pragma once

#include <QByteArrayView>

/// @file
/// The three EEPROM fields of the radio that hold the MMSI and its counters. Addresses and
/// lengths travel as fixed texts; nothing computes with them.

namespace pelora {

inline constexpr QByteArrayView EpAddr_Mmsi{"0400"};
inline constexpr QByteArrayView EpLen_Mmsi{"05"};
inline constexpr QByteArrayView EpAddr_WC{"0405"};
inline constexpr QByteArrayView EpLen_WC{"01"};
inline constexpr QByteArrayView EpAddr_EC{"0420"};
inline constexpr QByteArrayView EpLen_EC{"01"};

/// The two data texts of an MMSI field that hold no MMSI.
inline constexpr QByteArrayView kBlankMmsiErased{"FFFFFFFFFF"};
inline constexpr QByteArrayView kBlankMmsiZeroed{"0000000000"};

}  // namespace pelora
