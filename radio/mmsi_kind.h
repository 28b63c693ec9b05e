#pragma once

#include <QStringView>
#include <optional>

#include "radio/mid_table.h"

/// @file
/// What kind of station nine digits identify, by the forms of ITU-R M.585, and whose MID they
/// carry.

namespace pelora {

/// The kinds of MMSI. Where a kind carries a MID, the digits before it are fixed.
enum class MmsiKind {
    ShipStation,       ///< MID + six digits: the numbers 200000000 to 799999999
    GroupOfShips,      ///< 0 + MID + five digits: a group call number
    CoastStation,      ///< 00 + MID + four digits
    SarAircraft,       ///< 111 + MID + three digits: search and rescue aircraft
    Handheld,          ///< 8 + MID + five digits: handheld VHF with DSC and GNSS
    ParentShipCraft,   ///< 98 + MID + four digits: craft associated with a parent ship
    AidToNavigation,   ///< 99 + MID + four digits: AIS aid to navigation
    AisSart,           ///< 970 + six digits
    ManOverboard,      ///< 972 + six digits: MOB device
    EpirbAis,          ///< 974 + six digits
    AutonomousDevice,  ///< 979 + six digits: autonomous maritime radio device
    NotAnMmsi,         ///< none of these forms
};

/// A MID is three digits, the first 2 to 7 (the region); the ITU has allocated MIDs from 201
/// to 775 so far. Whether a country holds one is findMid's to say.
inline constexpr int kFirstMid = 200;
inline constexpr int kLastMid = 799;

/// What nine digits are.
struct MmsiClass {
    MmsiKind kind = MmsiKind::NotAnMmsi;
    std::optional<int> mid;               ///< for the kinds that carry a MID
    const MidCountry* country = nullptr;  ///< the holder of mid; nullptr when no country holds it
};

/// Classifies @p digits: nine ASCII digits of one of the forms of MmsiKind, with a MID where
/// the form carries one (country nullptr when no country holds it). Anything else is
/// NotAnMmsi, without a MID.
[[nodiscard]] MmsiClass classifyMmsi(QStringView digits);

/// The MID that an entry of a ship station's number begins with, as the operator types it:
/// the first three digits of 3 to 9 ASCII digits whose first digit is 2 to 7, whether or not a
/// country holds them ("2001": 200, which no country holds). Nothing for any other text.
[[nodiscard]] std::optional<int> leadingMid(QStringView entry);

}  // namespace pelora
