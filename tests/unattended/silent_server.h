#pragma once
// A server that takes connections and never answers on them: a database
// server or an X display that hangs.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

// Listens on `port` of 127.0.0.1, or on a free one: the kernel completes
// each connection, and nothing ever answers on it.
class SilentServer {
 public:
  explicit SilentServer(int port = 0) : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    socklen_t length = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 && listen(fd_, 16) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
  }
  ~SilentServer() {
    for (const int caller : callers_) close(caller);
    close(fd_);
  }
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  // Whether it listens: the port may be taken.
  bool listening() const { return port_ != 0; }
  int port() const { return port_; }

  // Whether a caller came within `timeoutMs`; its connection is kept open,
  // so that it waits for an answer.
  bool callerCame(int timeoutMs) {
    pollfd entry{fd_, POLLIN, 0};
    if (poll(&entry, 1, timeoutMs) != 1) return false;
    const int caller = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (caller < 0) return false;
    callers_.push_back(caller);
    return true;
  }

 private:
  int fd_;
  int port_ = 0;
  std::vector<int> callers_;
};
