#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace pelora::sim {

/// A line or message made printable for the trace: TAB, CR and LF as \t \r \n, a backslash
/// doubled, other control and non-ASCII bytes as \xNN.
[[nodiscard]] QByteArray escapeForLog(QByteArrayView bytes);

}  // namespace pelora::sim
