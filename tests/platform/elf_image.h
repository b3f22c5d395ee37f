#pragma once
// Hand-made ELF files for the version reader: small, exact, and easy to damage.

#include <elf.h>

#include <cstdint>
#include <string>
#include <vector>

struct ImageSection {
  std::string name;
  std::string bytes;
  std::uint32_t type = SHT_PROGBITS;
};

// A file laid out as: header, section contents, names, section table.
// Change header or table fields before Bytes() to make a damaged file.
template <typename Ehdr, typename Shdr>
struct ElfImage {
  Ehdr header{};
  std::vector<Shdr> table;  // [0] the null section, the last one the names
  std::string contents;     // every byte before the table, the header's room included
  bool bigEndian = false;

  std::string Bytes() const;
};

using Elf64Image = ElfImage<Elf64_Ehdr, Elf64_Shdr>;
using Elf32Image = ElfImage<Elf32_Ehdr, Elf32_Shdr>;

template <typename Image>
Image MakeElfImage(const std::vector<ImageSection>& sections, bool bigEndian = false);

// A 64-bit little-endian file with a code section and the version block.
Elf64Image MakeVersionImage(const std::string& block);

// The bytes of a version block with the given pairs, magic and end key included.
std::string VersionBlock(const std::vector<std::pair<std::string, std::string>>& pairs);
