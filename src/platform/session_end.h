#pragma once

namespace platform {

// Installs handlers for SIGTERM, SIGHUP and SIGINT (the end of the user's
// session) and returns a file descriptor that becomes readable when one of
// them arrives. Safe to call more than once; returns the same descriptor.
// -1 when no pipe can be made; the signals then keep their default action.
int SessionEndSignalFd();

}  // namespace platform
