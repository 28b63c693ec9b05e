#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>
#include <set>

#include "sim/eeprom_image.h"
#include "sim/sim_options.h"

/// @file
/// A fleet: radios plugged into and unplugged from one port over time (radio-sim --fleet), so
/// that a bench's loop can be tried radio after radio. Each plug brings a new radio with an
/// EEPROM and faults of its own; a radio unplugged can be plugged back as it was when it left.

namespace pelora::sim {

/// The faults one radio has on top of those the command line gives every radio, each named by
/// its word in the plug command.
struct RadioFaults {
    bool dropWrites = false;                 ///< drop-writes
    std::set<quint16> dropWriteAddresses{};  ///< drop-write-address=ADDR, repeatable
    int stopAfterWrites = 0;                 ///< stop-after-writes=N; 0: never

    /// The options of a radio with these faults, from the options every radio has.
    [[nodiscard]] SimOptions addedTo(SimOptions options) const;
    [[nodiscard]] bool operator==(const RadioFaults&) const = default;
};

struct FleetCommand {
    enum class Kind { Plug, PlugBack, Unplug };
    Kind kind = Kind::Plug;
    /// Plug: the MMSI the new radio already holds; unset: a blank radio.
    std::optional<QByteArray> mmsi{};
    /// Plug: the new radio's own faults.
    RadioFaults faults{};
    /// PlugBack: the radio's number, counting plugs from 1 as the log does.
    int radio = 0;

    [[nodiscard]] bool operator==(const FleetCommand&) const = default;
};

/// One command line, with any spaces around the words:
///   plug [DIGITS] [FAULT ...]   a new radio, blank or holding the MMSI DIGITS, with FAULTs:
///                               drop-writes, drop-write-address=ADDR, stop-after-writes=N
///   plug back N                 radio N again
///   unplug
/// On anything else returns nothing and says why, and what the commands are, in @p error.
[[nodiscard]] std::optional<FleetCommand> parseFleetCommand(QByteArrayView line,
                                                            QString* error = nullptr);

/// What a radio holds, for the log: "mmsi=431234560 wc=01 ec=00". The MMSI is "blank" when the
/// field is erased (all FF) and the field's ten hex digits when they hold no MMSI.
[[nodiscard]] QByteArray describeRadio(const EepromImage& image);

}  // namespace pelora::sim
