/*
 * Finds a section by name, reading just the headers and names it needs from disk. FindElfSection
 * checks the identification bytes and from them picks the byte order and the 32- or 64-bit header
 * types. SectionTable then locates the table, the section holding the names, and finally the entry
 * whose name matches.
 */
#include "platform/elf_section.h"

#include <elf.h>

#include <cstring>

#include "platform/read_at.h"

namespace platform {
namespace {

// The field's width selects the swap, so one template serves the 2-, 4- and 8-byte header fields.
template <typename T>
T InFileOrder(T value, bool swap) {
  if (!swap) return value;
  if constexpr (sizeof(T) == 2) return static_cast<T>(__builtin_bswap16(value));
  if constexpr (sizeof(T) == 4) return static_cast<T>(__builtin_bswap32(value));
  if constexpr (sizeof(T) == 8) return static_cast<T>(__builtin_bswap64(value));
  return value;
}

template <typename Ehdr, typename Shdr>
class SectionTable {
 public:
  SectionTable(int fd, std::uint64_t fileSize, bool swap) : fd_(fd), fileSize_(fileSize), swap_(swap) {}

  std::optional<ElfSection> Find(const std::string& name) {
    Ehdr header;
    if (!ReadAt(fd_, fileSize_, 0, &header, sizeof header)) return {};
    offset_ = Fix(header.e_shoff);
    entrySize_ = Fix(header.e_shentsize);
    // An offset of 0 means the file has no section table. Entries may be larger than Shdr, as
    // entrySize_ is the stride, but smaller ones would make reads overlap.
    if (offset_ == 0 || offset_ > fileSize_ || entrySize_ < sizeof(Shdr)) return {};
    count_ = Fix(header.e_shnum);
    std::uint64_t namesIndex = Fix(header.e_shstrndx);
    // Past 0xff00 sections the real count and index live in section 0.
    if (count_ == 0 || namesIndex == SHN_XINDEX) {
      Shdr first;
      if (!Entry(0, first, true)) return {};
      if (count_ == 0) count_ = Fix(first.sh_size);
      if (namesIndex == SHN_XINDEX) namesIndex = Fix(first.sh_link);
    }
    // Dividing avoids a product that could overflow: in a 1000-byte file with the table at 600 and
    // 64-byte entries, at most 400 / 64 = 6 entries fit.
    if (count_ > (fileSize_ - offset_) / entrySize_) return {};
    Shdr names;
    if (!Entry(namesIndex, names)) return {};
    const std::uint64_t namesOffset = Fix(names.sh_offset);
    const std::uint64_t namesSize = Fix(names.sh_size);
    if (namesOffset > fileSize_ || namesSize > fileSize_ - namesOffset) return {};

    // Comparing the terminator as well forces a whole-name match: ".text" is compared over 6 bytes
    // and so differs from ".text.hot".
    const std::size_t wanted = name.size() + 1;  // with its zero byte
    std::string candidate(wanted, '\0');
    // Entry 0 is reserved by the format and names no section.
    for (std::uint64_t index = 1; index < count_; ++index) {
      Shdr section;
      if (!Entry(index, section)) return {};
      const std::uint64_t nameOffset = Fix(section.sh_name);
      if (nameOffset > namesSize || wanted > namesSize - nameOffset) continue;
      if (!ReadAt(fd_, fileSize_, namesOffset + nameOffset, candidate.data(), wanted)) return {};
      if (std::memcmp(candidate.data(), name.c_str(), wanted) != 0) continue;
      // Offset and size are passed on as stored, not compared with the file size; the caller must
      // do that before reading.
      return ElfSection{Fix(section.sh_offset), Fix(section.sh_size), Fix(section.sh_type) != SHT_NOBITS};
    }
    return {};
  }

 private:
  template <typename T>
  std::uint64_t Fix(T value) const {
    return InFileOrder(value, swap_);
  }

  // beforeCount admits section 0 while count_ may still be 0. Otherwise the index must lie below
  // count_, which keeps the product within the file once the count has been checked.
  bool Entry(std::uint64_t index, Shdr& entry, bool beforeCount = false) const {
    if (!beforeCount && index >= count_) return false;
    return ReadAt(fd_, fileSize_, offset_ + index * entrySize_, &entry, sizeof entry);
  }

  int fd_;
  std::uint64_t fileSize_;
  bool swap_;
  std::uint64_t offset_ = 0;
  std::uint64_t entrySize_ = 0;
  std::uint64_t count_ = 0;
};

constexpr bool kHostIsLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

}  // namespace

std::optional<ElfSection> FindElfSection(int fd, std::uint64_t fileSize, const std::string& name) {
  unsigned char ident[EI_NIDENT];
  if (!ReadAt(fd, fileSize, 0, ident, sizeof ident)) return {};
  if (std::memcmp(ident, ELFMAG, SELFMAG) != 0) return {};
  bool swap = false;
  switch (ident[EI_DATA]) {
    case ELFDATA2LSB: swap = !kHostIsLittleEndian; break;
    case ELFDATA2MSB: swap = kHostIsLittleEndian; break;
    default: return {};
  }
  switch (ident[EI_CLASS]) {
    case ELFCLASS64: return SectionTable<Elf64_Ehdr, Elf64_Shdr>(fd, fileSize, swap).Find(name);
    case ELFCLASS32: return SectionTable<Elf32_Ehdr, Elf32_Shdr>(fd, fileSize, swap).Find(name);
    default: return {};
  }
}

}  // namespace platform
