#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

#include "sim/eeprom_image.h"

/// @file
/// A fleet: radios plugged into and unplugged from one port over time (radio-sim --fleet), so
/// that a bench's loop can be tried radio after radio. Each plug brings a new radio with an
/// EEPROM of its own.

namespace pelora::sim {

struct FleetCommand {
    enum class Kind { Plug, Unplug };
    Kind kind = Kind::Plug;
    /// Plug: the MMSI the new radio already holds; unset: a blank radio.
    std::optional<QByteArray> mmsi;
};

/// One command line: "plug", "plug DIGITS" or "unplug", with any spaces around the words. On
/// anything else returns nothing and says why in @p error.
[[nodiscard]] std::optional<FleetCommand> parseFleetCommand(QByteArrayView line,
                                                            QString* error = nullptr);

/// What a radio holds, for the log: "mmsi=431234560 wc=01 ec=00". The MMSI is "blank" when the
/// field is erased (all FF) and the field's ten hex digits when they hold no MMSI.
[[nodiscard]] QByteArray describeRadio(const EepromImage& image);

}  // namespace pelora::sim
