#pragma once

#include <QKeyEvent>

namespace pelora {

/// Whether a box for an MMSI drops @p event: a typed character that KeyCheckN discards. Keys
/// that type nothing (arrows, Delete) and shortcuts keep their effect.
[[nodiscard]] bool dropsMmsiKey(const QKeyEvent& event);

}  // namespace pelora
