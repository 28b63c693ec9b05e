#pragma once

#include <QStringView>
#include <optional>

#include "mid_table.h"

/// @file
/// What kind of station nine digits identify, by the forms of ITU-R M.585, and whose MID they
/// carry.

namespace pelora {

/// The kinds of MMSI. Where a kind carries a MID, the digits before it are fixed.
enum class MmsiKind {
    ShipStation,       ///< MID + six digits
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

/// MIDs lie from kFirstMid to kLastMid, both included.
inline constexpr int kFirstMid = 201;
inline constexpr int kLastMid = 775;

/// What nine digits are.
struct MmsiClass {
    MmsiKind kind = MmsiKind::NotAnMmsi;
    std::optional<int> mid;               ///< for the kinds that carry a MID
    const MidCountry* country = nullptr;  ///< the holder of mid; nullptr when no country holds it
};

/// Classifies @p digits: nine ASCII digits of one of the forms of MmsiKind, with a MID from
/// kFirstMid to kLastMid where the form carries one. Anything else is NotAnMmsi, without a MID.
[[nodiscard]] MmsiClass ClassifyMmsi(QStringView digits);

/// The MID that an entry in the ship stations' numbers begins with: the first three digits of
/// 3 to 9 ASCII digits whose first digit is 2 to 7, whether or not a country holds them
/// (for "2001" 200, which no country holds). Nothing for any other text.
[[nodiscard]] std::optional<int> LeadingMid(QStringView entry);

}  // namespace pelora
