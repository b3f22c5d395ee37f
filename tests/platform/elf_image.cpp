/*
 * Builds small ELF files in memory and writes them out in either byte order. MakeElfImage fills
 * header, contents and section table in the host's order, so a caller can still alter fields as
 * plain numbers. Bytes() then swaps copies where needed, lays the header over the room kept for it
 * and appends the table, so it can be called repeatedly on one image.
 */
#include "platform/elf_image.h"

#include <cstring>

#include "platform/version_block.h"

namespace {

template <typename T>
void Swap(T& value) {
  if constexpr (sizeof(T) == 2) value = static_cast<T>(__builtin_bswap16(value));
  if constexpr (sizeof(T) == 4) value = static_cast<T>(__builtin_bswap32(value));
  if constexpr (sizeof(T) == 8) value = static_cast<T>(__builtin_bswap64(value));
}

// e_ident is left out because it consists of single bytes, which have no order; a reader needs
// them to learn the order of the rest.
template <typename Ehdr>
void SwapHeader(Ehdr& h) {
  Swap(h.e_type), Swap(h.e_machine), Swap(h.e_version), Swap(h.e_entry), Swap(h.e_phoff);
  Swap(h.e_shoff), Swap(h.e_flags), Swap(h.e_ehsize), Swap(h.e_phentsize), Swap(h.e_phnum);
  Swap(h.e_shentsize), Swap(h.e_shnum), Swap(h.e_shstrndx);
}

template <typename Shdr>
void SwapSection(Shdr& s) {
  Swap(s.sh_name), Swap(s.sh_type), Swap(s.sh_flags), Swap(s.sh_addr), Swap(s.sh_offset);
  Swap(s.sh_size), Swap(s.sh_link), Swap(s.sh_info), Swap(s.sh_addralign), Swap(s.sh_entsize);
}

// Overwrites in place or grows the string as needed: at 0 it replaces the header's room, at size()
// it appends.
template <typename T>
void Put(std::string& bytes, std::size_t at, const T& value) {
  if (bytes.size() < at + sizeof value) bytes.resize(at + sizeof value);
  std::memcpy(bytes.data() + at, &value, sizeof value);
}

constexpr bool kHostIsLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

}  // namespace

template <typename Ehdr, typename Shdr>
std::string ElfImage<Ehdr, Shdr>::Bytes() const {
  // True when file and host differ: a big-endian file on a little-endian host gives true == true,
  // a little-endian file on a big-endian host false == false.
  const bool swap = bigEndian == kHostIsLittleEndian;
  std::string bytes = contents;
  Ehdr h = header;
  if (swap) SwapHeader(h);
  Put(bytes, 0, h);
  for (Shdr entry : table) {
    if (swap) SwapSection(entry);
    // The table goes to the end of the contents whatever e_shoff says, so a changed e_shoff
    // misleads the reader without moving a byte.
    Put(bytes, bytes.size(), entry);
  }
  return bytes;
}

template <typename Image>
Image MakeElfImage(const std::vector<ImageSection>& sections, bool bigEndian) {
  Image image;
  image.bigEndian = bigEndian;
  auto& h = image.header;
  std::memcpy(h.e_ident, ELFMAG, SELFMAG);
  h.e_ident[EI_CLASS] = sizeof h == sizeof(Elf64_Ehdr) ? ELFCLASS64 : ELFCLASS32;
  h.e_ident[EI_DATA] = bigEndian ? ELFDATA2MSB : ELFDATA2LSB;
  h.e_ident[EI_VERSION] = EV_CURRENT;
  h.e_type = ET_DYN;
  h.e_version = EV_CURRENT;
  h.e_ehsize = sizeof h;
  h.e_shentsize = sizeof image.table[0];

  // With the header's room already in place, the size of the contents is directly the file offset
  // of the next section.
  image.contents.assign(sizeof h, '\0');
  // Offset 0 is the empty name, used by the null section. With .text added first, its name lies at
  // 1 and the next one at 1 + 5 + 1 = 7.
  std::string names(1, '\0');
  image.table.emplace_back();  // the null section
  auto add = [&](const std::string& name, const std::string& bytes, std::uint32_t type) {
    auto& s = image.table.emplace_back();
    s.sh_name = static_cast<decltype(s.sh_name)>(names.size());
    names += name + '\0';
    s.sh_type = type;
    s.sh_offset = image.contents.size();
    s.sh_size = bytes.size();
    // A SHT_NOBITS section states a size but has no bytes in the file.
    if (type != SHT_NOBITS) image.contents += bytes;
  };
  for (const ImageSection& section : sections) add(section.name, section.bytes, section.type);
  h.e_shstrndx = static_cast<decltype(h.e_shstrndx)>(image.table.size());
  // The name table must contain its own name, yet `add` appends that to `names` only after this
  // argument is built, so it is spelled out here.
  add(".shstrtab", names + ".shstrtab" + '\0', SHT_STRTAB);
  // Rounds up to a multiple of 8 for the table: 107 becomes 114 / 8 * 8 = 112, while 112 stays.
  image.contents.resize((image.contents.size() + 7) / 8 * 8, '\0');
  h.e_shoff = image.contents.size();
  h.e_shnum = static_cast<decltype(h.e_shnum)>(image.table.size());
  return image;
}

// The template bodies are visible only in this source file, so other types need their own lines
// here to link.
template struct ElfImage<Elf64_Ehdr, Elf64_Shdr>;
template struct ElfImage<Elf32_Ehdr, Elf32_Shdr>;
template Elf64Image MakeElfImage<Elf64Image>(const std::vector<ImageSection>&, bool);
template Elf32Image MakeElfImage<Elf32Image>(const std::vector<ImageSection>&, bool);

Elf64Image MakeVersionImage(const std::string& block) {
  return MakeElfImage<Elf64Image>({{".text", std::string(32, '\x90')}, {PLATFORM_VERSION_SECTION, block}});
}

std::string VersionBlock(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string block(PLATFORM_VERSION_MAGIC, sizeof PLATFORM_VERSION_MAGIC);
  for (const auto& [key, value] : pairs) block += key + '\0' + value + '\0';
  return block + '\0';
}
