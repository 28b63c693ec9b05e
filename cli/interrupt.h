#pragma once

#include <functional>

/// @file
/// Ctrl-C, turned into a call on the program's own thread.

namespace pelora::cli {

/// Calls @p onInterrupt from the event loop when the operator presses Ctrl-C (or the program
/// is asked to end). A prompt waiting for a line is ended as if nothing had been typed.
void onInterrupt(std::function<void()> onInterrupt);

/// True once Ctrl-C has been pressed.
[[nodiscard]] bool wasInterrupted();

}  // namespace pelora::cli
