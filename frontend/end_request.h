#pragma once

#include <functional>

/// @file
/// The program asked to end from outside, turned into a call on the program's own thread:
/// Ctrl-C, on Unix SIGTERM (a shutdown, kill) and SIGHUP (its terminal closed, an SSH session
/// dropped), on Windows its console closed or the session ending. Both front ends answer it
/// as they answer their own way of ending, so that the writes of a Set under way always go
/// out whole.

namespace pelora {

/// Calls @p onEndRequest from the event loop each time the program is asked to end from
/// outside, instead of letting it die at once. A console prompt waiting for a line is ended
/// as if nothing had been typed. Called once, after the application object is made.
void onEndRequest(std::function<void()> onEndRequest);

}  // namespace pelora
