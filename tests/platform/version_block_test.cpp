/*
 * Checks what ReadVersionInfo returns for files it should be able to read, and how a missing entry
 * is reported. Some tests read prebuilt fixture libraries; the others build an image in memory,
 * write it to a temporary directory and read it back. The result carries the translation, the
 * other texts and the step that failed, and FileVersionText turns it into the text for display.
 */
#include "platform/version_block.h"

#include <gtest/gtest.h>

#include "platform/elf_image.h"
#include "platform/temp_dir.h"

namespace {

using platform::VersionStep;
using Texts = std::map<std::string, std::string>;

TEST(VersionBlock, ReadsTheBlockOfABuiltLibrary) {
  const platform::VersionInfo info = platform::ReadVersionInfo(FIXTURE_FULL_BLOCK);
  EXPECT_EQ(info.failedStep, VersionStep::None);
  EXPECT_EQ(info.translation, "040704E4");
  // Translation is kept apart from the texts, and a key with an empty value stays as an entry
  // instead of being dropped.
  EXPECT_EQ(info.texts, (Texts{{"FileVersion", "7.0.0.193"}, {"CompanyName", "Fixture makers"}, {"Comments", ""}}));
  EXPECT_EQ(platform::FileVersionText(info), "7.0.0.193");
}

// A missing FileVersion is no failed step: the block was read in full, and only the display text
// falls back.
TEST(VersionBlock, WithoutFileVersionTheTextIsUnknown) {
  const platform::VersionInfo info = platform::ReadVersionInfo(FIXTURE_NO_FILE_VERSION);
  EXPECT_EQ(info.failedStep, VersionStep::None);
  EXPECT_EQ(info.translation, "040904B0");
  EXPECT_EQ(platform::FileVersionText(info), "Unknown");
}

// Unlike FileVersion, the Translation entry is required, so its absence ends in a failed step.
TEST(VersionBlock, WithoutTranslationTheQueryFails) {
  const platform::VersionInfo info = platform::ReadVersionInfo(FIXTURE_NO_TRANSLATION);
  EXPECT_EQ(info.failedStep, VersionStep::VerQueryValue);
  EXPECT_STREQ(platform::VersionStepName(info.failedStep), "VerQueryValue");
}

// The names are compared as exact texts; None gives an empty string, not a null pointer.
TEST(VersionBlock, StepNamesAreTheTextsOfTheErrorLine) {
  const std::pair<VersionStep, const char*> names[] = {
      {VersionStep::None, ""},
      {VersionStep::GetFileVersionInfoSize, "GetFileVersionInfoSize"},
      {VersionStep::GlobalAlloc, "GlobalAlloc"},
      {VersionStep::GlobalLock, "GlobalLock"},
      {VersionStep::GetFileVersionInfo, "GetFileVersionInfo"},
      {VersionStep::VerQueryValue, "VerQueryValue"},
  };
  for (const auto& [step, name] : names) EXPECT_STREQ(platform::VersionStepName(step), name);
}

// Every word size and byte order reads the same block.
TEST(VersionBlock, ReadsBothWordSizesAndByteOrders) {
  // The commas show that the version text is passed on as written, without being parsed or
  // reformatted.
  const std::string block = VersionBlock({{"Translation", "040704E4"}, {"FileVersion", "5,0,0,108"}});
  // Three bytes of .data put the block at an odd offset, 64 + 3 = 67 in the 64-bit files and 52 +
  // 3 = 55 in the 32-bit ones, so reading must not depend on alignment.
  const std::vector<ImageSection> sections = {{".data", "xyz"}, {PLATFORM_VERSION_SECTION, block}};
  TempDir temp;
  const std::pair<const char*, std::string> files[] = {
      {"64-bit little-endian", MakeElfImage<Elf64Image>(sections).Bytes()},
      {"64-bit big-endian", MakeElfImage<Elf64Image>(sections, true).Bytes()},
      {"32-bit little-endian", MakeElfImage<Elf32Image>(sections).Bytes()},
      {"32-bit big-endian", MakeElfImage<Elf32Image>(sections, true).Bytes()},
  };
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    const platform::VersionInfo info = platform::ReadVersionInfo(temp.Write("lib.so", bytes));
    EXPECT_EQ(info.failedStep, VersionStep::None);
    EXPECT_EQ(info.translation, "040704E4");
    EXPECT_EQ(platform::FileVersionText(info), "5,0,0,108");
  }
}

// The second pair of each key differs from the first, so a reader that let later pairs overwrite
// earlier ones would be caught.
TEST(VersionBlock, FirstOfEqualKeysCountsAndPaddingIsIgnored) {
  std::string block = VersionBlock({{"Translation", "040704E4"},
                                    {"FileVersion", "7.0.0.1"},
                                    {"Translation", "040904B0"},
                                    {"FileVersion", "8.0.0.1"}});
  // These bytes follow the empty key that ends the pairs, but still count in the section's size,
  // so the reader must stop at that key and not at the section's end.
  block += std::string(5, '\0') + "junk";
  TempDir temp;
  const platform::VersionInfo info = platform::ReadVersionInfo(temp.Write("lib.so", MakeVersionImage(block).Bytes()));
  EXPECT_EQ(info.failedStep, VersionStep::None);
  EXPECT_EQ(info.translation, "040704E4");
  EXPECT_EQ(info.texts, (Texts{{"FileVersion", "7.0.0.1"}}));
}

// Files with more sections than the header's count field holds keep the
// count and the names' index in section 0.
TEST(VersionBlock, ReadsExtendedSectionNumbering) {
  Elf64Image image = MakeVersionImage(VersionBlock({{"Translation", "040704E4"}, {"FileVersion", "7.1.0.0"}}));
  // Both values have to be copied before the header fields are overwritten below: here the count
  // is 4 and the names' index 3.
  image.table[0].sh_size = image.header.e_shnum;
  image.table[0].sh_link = image.header.e_shstrndx;
  // A zero count and SHN_XINDEX send the reader to section 0. The sections themselves are
  // unchanged, so the result must be the same as with plain numbering.
  image.header.e_shnum = 0;
  image.header.e_shstrndx = SHN_XINDEX;
  TempDir temp;
  const platform::VersionInfo info = platform::ReadVersionInfo(temp.Write("lib.so", image.Bytes()));
  EXPECT_EQ(info.failedStep, VersionStep::None);
  EXPECT_EQ(platform::FileVersionText(info), "7.1.0.0");
}

}  // namespace
