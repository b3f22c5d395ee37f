#include "platform/session_end.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <system_error>
#include <thread>

namespace platform {
namespace {

volatile sig_atomic_t writeEnd = -1;
volatile sig_atomic_t fallbackWriteEnd = -1;

void NoteSessionEnd(int) {
  const int savedErrno = errno;
  const char byte = 1;
  // A pipe may already be full; one byte waiting is all its reader needs.
  for (const int fd : {int(writeEnd), int(fallbackWriteEnd)}) {
    if (fd < 0) continue;
    [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
  }
  errno = savedErrno;
}

// A pipe whose write end never blocks, so that the handler cannot stall.
bool MakeSignalPipe(int ends[2]) {
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  if (fcntl(ends[1], F_SETFL, O_NONBLOCK) == 0) return true;
  close(ends[0]);
  close(ends[1]);
  return false;
}

int InstallSessionEndHandlers() {
  int ends[2];
  if (!MakeSignalPipe(ends)) return -1;
  writeEnd = ends[1];
  struct sigaction action {};
  action.sa_handler = NoteSessionEnd;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) sigaction(number, &action, nullptr);
  return ends[0];
}

// Runs on a thread of its own, which nothing else in the process can hold up.
void EndAfterGrace(int readEnd, std::chrono::milliseconds grace) {
  char byte;
  ssize_t got;
  do got = read(readEnd, &byte, 1);
  while (got < 0 && errno == EINTR);
  if (got != 1) return;
  std::this_thread::sleep_for(grace);
  _exit(0);
}

}  // namespace

int SessionEndSignalFd() {
  // The static initialiser runs once, so later calls reuse the pipe, or the -1.
  static const int readEnd = InstallSessionEndHandlers();
  return readEnd;
}

bool EndProcessAfterSessionEnd(std::chrono::milliseconds grace) {
  // The watcher comes first: no signal may find the handlers without it.
  int ends[2];
  if (!MakeSignalPipe(ends)) return false;
  try {
    std::thread(EndAfterGrace, ends[0], grace).detach();
  } catch (const std::system_error&) {
    close(ends[0]);
    close(ends[1]);
    return false;
  }
  fallbackWriteEnd = ends[1];
  return SessionEndSignalFd() >= 0;
}

}  // namespace platform
