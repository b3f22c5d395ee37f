#pragma once

#include <chrono>

namespace platform {

// Installs handlers for SIGTERM, SIGHUP and SIGINT (the end of the user's
// session) and returns a file descriptor that becomes readable when one of
// them arrives. Safe to call more than once; returns the same descriptor.
// -1 when no pipe can be made; the signals then keep their default action.
int SessionEndSignalFd();

// From now on the end of the session also ends the process with exit code 0
// `grace` after the signal, should nothing else have ended it by then: the
// reader of SessionEndSignalFd() may be held in a system call or a long
// computation. Installs the handlers as SessionEndSignalFd() does. False
// when this fallback cannot be set up; call it once.
bool EndProcessAfterSessionEnd(std::chrono::milliseconds grace);

}  // namespace platform
