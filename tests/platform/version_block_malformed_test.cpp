// Damaged and hostile files: each must name the step that failed, and none may
// crash the reader or lead it to read outside the file.

#include <sys/stat.h>

#include <functional>
#include <gtest/gtest.h>

#include "platform/elf_image.h"
#include "platform/temp_dir.h"
#include "platform/version_block.h"

namespace {

using platform::VersionStep;

// Complete in itself, so a failure in a damaged file comes from the change made to it.
const std::string kGoodBlock = VersionBlock({{"Translation", "040704E4"}, {"FileVersion", "7.0.0.193"}});
// MakeVersionImage yields four entries: null section, .text, version block, names. A section added
// before the block would shift this index.
constexpr std::size_t kVersionIndex = 2;  // after the null section and .text

// The standard file with one change made to its header or section table.
std::string Damaged(const std::function<void(Elf64Image&)>& change) {
  // Each call starts from a fresh image, so no damage carries over to the next case. The change is
  // made before Bytes(), so it can use host-order numbers.
  Elf64Image image = MakeVersionImage(kGoodBlock);
  change(image);
  return image.Bytes();
}

// Here the ELF structure stays intact and only the block's content varies, which takes the reader
// as far as the block itself.
std::string WithBlock(const std::string& block) { return MakeVersionImage(block).Bytes(); }

// The expected step tells how far the reader came: GetFileVersionInfoSize while finding the
// section, GlobalAlloc for its size, GetFileVersionInfo for fetching and checking the block,
// VerQueryValue for the missing Translation entry.
struct MalformedCase {
  const char* what;
  std::string bytes;
  VersionStep expected;
};

TEST(VersionBlockMalformed, EachDamageNamesItsStep) {
  // Source of the truncated files and of sizes near the file's end. 40 bytes cut into the 64-byte
  // header; leaving off the last 10 cuts into the last table entry, that of the names.
  const std::string good = WithBlock(kGoodBlock);
  // Far beyond the file, yet still positive as a signed 64-bit offset, and adding a small size
  // does not wrap. The ~0ULL cases cover wrapping: offset 96 plus that size gives 95.
  constexpr std::uint64_t kFar = 1ULL << 62;
  // Start of the blocks put together by hand. Their lengths are given as counts because a plain C
  // string would end at the first zero: "Translation\0" is 12 bytes, 16 with "0407". That literal
  // is split since "\00407" would be read as the escape \004 followed by 07.
  const std::string magic(PLATFORM_VERSION_MAGIC, sizeof PLATFORM_VERSION_MAGIC);
  // The order of the reader's checks matters for the oversized blocks. 2 << 20 bytes also run past
  // the file's end, but the size limit is met first and gives GlobalAlloc. good.size() is below
  // that limit, and starting at offset 96 it overruns the file, which gives GetFileVersionInfo.
  const std::vector<MalformedCase> cases = {
      {"empty file", "", VersionStep::GetFileVersionInfoSize},
      {"not an ELF file", "#!/bin/sh\necho hello\n", VersionStep::GetFileVersionInfoSize},
      {"only the identification", good.substr(0, EI_NIDENT), VersionStep::GetFileVersionInfoSize},
      {"truncated header", good.substr(0, 40), VersionStep::GetFileVersionInfoSize},
      {"truncated section table", good.substr(0, good.size() - 10), VersionStep::GetFileVersionInfoSize},
      {"unknown word size", Damaged([](Elf64Image& i) { i.header.e_ident[EI_CLASS] = 9; }),
       VersionStep::GetFileVersionInfoSize},
      {"unknown byte order", Damaged([](Elf64Image& i) { i.header.e_ident[EI_DATA] = 0; }),
       VersionStep::GetFileVersionInfoSize},
      {"no version section", MakeElfImage<Elf64Image>({{".text", "code"}}).Bytes(),
       VersionStep::GetFileVersionInfoSize},
      {"no section table", Damaged([](Elf64Image& i) { i.header.e_shoff = 0; }), VersionStep::GetFileVersionInfoSize},
      {"section table past the end", Damaged([&](Elf64Image& i) { i.header.e_shoff = kFar; }),
       VersionStep::GetFileVersionInfoSize},
      {"section table at the last byte", Damaged([&](Elf64Image& i) { i.header.e_shoff = good.size() - 1; }),
       VersionStep::GetFileVersionInfoSize},
      {"more sections than the file holds", Damaged([](Elf64Image& i) { i.header.e_shnum = 0xfeff; }),
       VersionStep::GetFileVersionInfoSize},
      {"extended count beyond the file", Damaged([&](Elf64Image& i) {
         i.header.e_shnum = 0;
         // With e_shnum at 0 the count is taken from here. 2^62 entries of 64 bytes make 2^68,
         // which wraps to 0 in 64 bits, so a check on the product alone would let it through.
         i.table[0].sh_size = kFar;
       }),
       VersionStep::GetFileVersionInfoSize},
      {"section entries too small", Damaged([](Elf64Image& i) { i.header.e_shentsize = 8; }),
       VersionStep::GetFileVersionInfoSize},
      {"names index out of range", Damaged([](Elf64Image& i) { i.header.e_shstrndx = 200; }),
       VersionStep::GetFileVersionInfoSize},
      {"extended names index out of range", Damaged([](Elf64Image& i) {
         // This value refers the reader to sh_link of section 0 for the real index, which here
         // lies far beyond the four entries.
         i.header.e_shstrndx = SHN_XINDEX;
         i.table[0].sh_link = 0xfffffff0;
       }),
       VersionStep::GetFileVersionInfoSize},
      {"names past the end", Damaged([&](Elf64Image& i) { i.table.back().sh_offset = kFar; }),
       VersionStep::GetFileVersionInfoSize},
      {"names larger than the file", Damaged([&](Elf64Image& i) { i.table.back().sh_size = ~0ULL; }),
       VersionStep::GetFileVersionInfoSize},
      {"section name past the names", Damaged([](Elf64Image& i) { i.table[kVersionIndex].sh_name = 0xfffffff0; }),
       VersionStep::GetFileVersionInfoSize},
      {"empty block", Damaged([](Elf64Image& i) { i.table[kVersionIndex].sh_size = 0; }),
       VersionStep::GetFileVersionInfoSize},
      {"block larger than any real one", Damaged([](Elf64Image& i) { i.table[kVersionIndex].sh_size = 2 << 20; }),
       VersionStep::GlobalAlloc},
      {"block of an absurd size", Damaged([](Elf64Image& i) { i.table[kVersionIndex].sh_size = ~0ULL; }),
       VersionStep::GlobalAlloc},
      {"block past the end", Damaged([&](Elf64Image& i) { i.table[kVersionIndex].sh_offset = kFar; }),
       VersionStep::GetFileVersionInfo},
      {"block running past the end", Damaged([&](Elf64Image& i) { i.table[kVersionIndex].sh_size = good.size(); }),
       VersionStep::GetFileVersionInfo},
      {"block with no bytes in the file", Damaged([](Elf64Image& i) { i.table[kVersionIndex].sh_type = SHT_NOBITS; }),
       VersionStep::GetFileVersionInfo},
      {"block shorter than the magic", WithBlock("VERSION"), VersionStep::GetFileVersionInfo},
      {"wrong magic", WithBlock(std::string("VERSIONBLOCK2\0", 14) + "Translation\0x\0\0"),
       VersionStep::GetFileVersionInfo},
      {"magic without its zero", WithBlock("VERSIONBLOCK1"), VersionStep::GetFileVersionInfo},
      {"key without its zero", WithBlock(magic + "Transla"), VersionStep::GetFileVersionInfo},
      {"key without a value", WithBlock(magic + std::string("Translation\0", 12)), VersionStep::GetFileVersionInfo},
      {"value without its zero", WithBlock(magic + std::string("Translation\0" "0407", 16)),
       VersionStep::GetFileVersionInfo},
      {"pairs without the empty key", WithBlock(magic + std::string("Translation\0" "040704E4\0", 21)),
       VersionStep::GetFileVersionInfo},
      {"no translation entry", WithBlock(VersionBlock({{"FileVersion", "7.0.0.193"}})), VersionStep::VerQueryValue},
      {"no pairs at all", WithBlock(magic + '\0'), VersionStep::VerQueryValue},
  };
  TempDir temp;
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The same file name is used for each case; Write truncates the file, so nothing of a longer
    // predecessor remains.
    const platform::VersionInfo info = platform::ReadVersionInfo(temp.Write("damaged.so", c.bytes));
    EXPECT_EQ(info.failedStep, c.expected) << platform::VersionStepName(info.failedStep);
    // Whatever the step, the text for display falls back to the same word.
    EXPECT_EQ(platform::FileVersionText(info), "Unknown");
  }
}

TEST(VersionBlockMalformed, WhatIsNoPlainFileIsNotRead) {
  TempDir temp;
  // An ordinary open of a FIFO for reading waits for a writer. None ever comes here, so a reader
  // that did not avoid this would hang the test.
  const std::string fifo = (temp.path() / "fifo").string();
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string paths[] = {"", (temp.path() / "missing.so").string(), temp.path().string(), fifo};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(platform::ReadVersionInfo(path).failedStep, VersionStep::GetFileVersionInfoSize);
  }
}

}  // namespace
