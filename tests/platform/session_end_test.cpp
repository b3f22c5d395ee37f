#include "platform/session_end.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

bool Readable(int fd) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, 0) == 1 && (entry.revents & POLLIN) != 0;
}

void Drain(int fd) {
  char bytes[4096];
  while (Readable(fd) && read(fd, bytes, sizeof bytes) > 0) {
  }
}

TEST(SessionEnd, EachSignalMakesTheDescriptorReadable) {
  const int fd = platform::SessionEndSignalFd();
  ASSERT_GE(fd, 0);
  EXPECT_EQ(platform::SessionEndSignalFd(), fd);
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(number));
    Drain(fd);
    EXPECT_FALSE(Readable(fd));
    ASSERT_EQ(raise(number), 0);
    EXPECT_TRUE(Readable(fd));
  }
  Drain(fd);
}

// A reader that is slow to come must not stall the handler: once the pipe is
// full, further signals are dropped rather than blocking.
TEST(SessionEnd, AFullPipeDoesNotBlockTheHandler) {
  const int fd = platform::SessionEndSignalFd();
  ASSERT_GE(fd, 0);
  const int capacity = fcntl(fd, F_GETPIPE_SZ);
  ASSERT_GT(capacity, 0);
  for (int i = 0; i <= capacity; ++i) ASSERT_EQ(raise(SIGTERM), 0);
  EXPECT_TRUE(Readable(fd));
  Drain(fd);
}

// A thread that never comes back to read the descriptor: the process still
// ends with exit code 0 after the grace. alarm() guards against a hang.
TEST(SessionEnd, EndsTheProcessWhenNothingElseDoes) {
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(number));
    EXPECT_EXIT(
        {
          alarm(60);
          if (!platform::EndProcessAfterSessionEnd(std::chrono::milliseconds(100))) _exit(2);
          raise(number);
          for (;;) pause();
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
