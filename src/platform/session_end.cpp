/*
 * Turns termination signals into bytes in a pipe, so an event loop can react in ordinary code
 * instead of inside a signal handler.
 */
#include "platform/session_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace platform {
namespace {

volatile sig_atomic_t writeEnd = -1;

void NoteSessionEnd(int) {
  // write may change errno, which the interrupted code might be about to read.
  const int savedErrno = errno;
  const char byte = 1;
  // The pipe may already be full; one byte waiting is all the reader needs.
  [[maybe_unused]] const ssize_t written = write(writeEnd, &byte, 1);
  errno = savedErrno;
}

int InstallSessionEndHandlers() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  if (fcntl(ends[1], F_SETFL, O_NONBLOCK) != 0) {
    close(ends[0]);
    close(ends[1]);
    return -1;
  }
  // Set before the handlers are installed, so the first signal already finds a valid descriptor.
  writeEnd = ends[1];
  struct sigaction action {};
  action.sa_handler = NoteSessionEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) sigaction(number, &action, nullptr);
  return ends[0];
}

}  // namespace

int SessionEndSignalFd() {
  // The static initialiser runs once, so later calls reuse the pipe, or the -1.
  static const int readEnd = InstallSessionEndHandlers();
  return readEnd;
}

}  // namespace platform
