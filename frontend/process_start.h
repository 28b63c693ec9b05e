#pragma once

namespace pelora {

/// What both programs do first, before any other call into Qt.
///
/// On Windows, Qt's regular expressions are matched without their just-in-time compiler. Qt
/// keeps that compiler's stack in a thread_local object of each thread that matched, and under
/// Wine pelora-mmsi.exe hung at its exit, after its record's thread had reached a server over
/// TLS, in the destructors that MinGW's C++ runtime runs for such objects. The programs'
/// expressions are a few short patterns, matched as quickly without it.
void prepareProcess();

}  // namespace pelora
