/*
 * Reads the version block out of an ELF file: it opens the file, locates the section, copies its
 * bytes into memory and has ParseVersionBlock fill the result. Each stage depends on the one
 * before. A failure at any of them returns a fresh VersionInfo carrying only the failed step, so
 * partly parsed values do not reach the caller.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <vector>

#include "platform/elf_section.h"
#include "platform/read_at.h"
#include "platform/version_block.h"
#include "platform/version_block_parse.h"

namespace platform {
namespace {

// No real version block comes near this; a larger one is taken as hostile.
constexpr std::uint64_t kLargestBlock = 1024 * 1024;

// Owns the descriptor, so each return path of ReadVersionInfo closes it; a copy would close it
// twice.
class OpenFile {
 public:
  // O_NONBLOCK keeps a FIFO from stalling the open; it is refused below.
  explicit OpenFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

VersionInfo Failed(VersionStep step) {
  VersionInfo info;
  info.failedStep = step;
  return info;
}

}  // namespace

VersionInfo ReadVersionInfo(const std::string& filePath) {
  const OpenFile file(filePath);
  struct stat status {};
  // fstat asks about the open descriptor, so the answer holds for the file read below even if the
  // path is replaced meanwhile.
  if (file.fd() < 0 || fstat(file.fd(), &status) != 0 || !S_ISREG(status.st_mode))
    return Failed(VersionStep::GetFileVersionInfoSize);
  const auto fileSize = static_cast<std::uint64_t>(status.st_size);
  const std::optional<ElfSection> section = FindElfSection(file.fd(), fileSize, PLATFORM_VERSION_SECTION);
  if (!section || section->size == 0) return Failed(VersionStep::GetFileVersionInfoSize);

  // The size is still only the section header's claim, hence the limit before memory is reserved.
  if (section->size > kLargestBlock) return Failed(VersionStep::GlobalAlloc);
  std::vector<char> block;
  try {
    block.resize(static_cast<std::size_t>(section->size));
  } catch (const std::bad_alloc&) {
    return Failed(VersionStep::GlobalAlloc);
  }

  if (!section->hasFileBytes || !ReadAt(file.fd(), fileSize, section->offset, block.data(), block.size()))
    return Failed(VersionStep::GetFileVersionInfo);
  VersionInfo info;
  info.failedStep = ParseVersionBlock(block.data(), block.size(), info);
  if (info.failedStep != VersionStep::None) return Failed(info.failedStep);
  return info;
}

}  // namespace platform
