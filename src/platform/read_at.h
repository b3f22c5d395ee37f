#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

// Reads exactly `size` bytes at `offset` of the file open as `fd`; false when
// they do not lie within its `fileSize` bytes or the read comes short.
bool ReadAt(int fd, std::uint64_t fileSize, std::uint64_t offset, void* target, std::size_t size);

}  // namespace platform
