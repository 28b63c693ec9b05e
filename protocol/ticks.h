#pragma once

#include <QtGlobal>

#include <functional>

namespace pelora {

/// A wrapping 32-bit millisecond counter, on the scale of the system's tick count.
using TickSource = std::function<quint32()>;

/// Milliseconds of the monotonic clock, wrapping modulo 2^32.
[[nodiscard]] TickSource systemTickSource();

}  // namespace pelora
