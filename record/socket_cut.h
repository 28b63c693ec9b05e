#pragma once

#include <QtGlobal>

namespace pelora {

/// Shuts the socket @p socket both ways: a thread that waits on it wakes to a closed
/// connection. The socket stays open for its owner to close.
void cutSocket(qintptr socket);

}  // namespace pelora
