#pragma once
// Locating a named section in an ELF file on disk, without loading it.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

struct ElfSection {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;
  bool hasFileBytes = true;  // false for a section that only reserves memory
};

// The section named `name` in the ELF file open as `fd` (of `fileSize`
// bytes), 32 or 64 bits, either byte order. Nothing when the file is no ELF
// file, its section table is damaged or no section has that name.
std::optional<ElfSection> FindElfSection(int fd, std::uint64_t fileSize, const std::string& name);

}  // namespace platform
