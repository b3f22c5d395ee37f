/*
 * Reads a fixed range with pread, which leaves the descriptor's file position alone, and repeats
 * after short reads or interruptions until the range is complete.
 */
#include "platform/read_at.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

bool ReadAt(int fd, std::uint64_t fileSize, std::uint64_t offset, void* target, std::size_t size) {
  // Subtracting after the first test cannot wrap, whereas offset + size could.
  if (offset > fileSize || size > fileSize - offset) return false;
  auto* bytes = static_cast<char*>(target);
  while (size > 0) {
    const ssize_t got = pread(fd, bytes, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    offset += static_cast<std::uint64_t>(got);
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace platform
