#pragma once
// A version block: texts kept in an ELF section of their own, so that they can
// be read from the file without loading it.
//
// Layout: the magic text "VERSIONBLOCK1", a zero byte, then key/value pairs,
// each a zero-terminated text, ended by an empty key. The pair whose key is
// "Translation" names the language and code page of the texts (the
// translation entry); a block without it has no translation entry.

#include <map>
#include <string>

#define PLATFORM_VERSION_SECTION ".version_block"
#define PLATFORM_VERSION_MAGIC "VERSIONBLOCK1"

// One key/value pair of a version block, for PLATFORM_VERSION_BLOCK.
#define PLATFORM_VERSION_ENTRY(key, value) key "\0" value "\0"

// Emits a version block into the module being built, e.g.
//   PLATFORM_VERSION_BLOCK(PLATFORM_VERSION_ENTRY("Translation", "040704E4")
//                          PLATFORM_VERSION_ENTRY("FileVersion", "1.6.0.0"))
#define PLATFORM_VERSION_BLOCK(entries)                                           \
  extern "C" __attribute__((used, retain, section(PLATFORM_VERSION_SECTION)))     \
  const char platform_version_block[] = PLATFORM_VERSION_MAGIC "\0" entries "\0";

namespace platform {

// The reading steps; the first that fails is named in the caller's error.
enum class VersionStep {
  None,
  GetFileVersionInfoSize,  // no file, or no block in it
  GlobalAlloc,             // no memory for the block
  GlobalLock,              // the memory cannot be used
  GetFileVersionInfo,      // the block cannot be read
  VerQueryValue,           // no translation entry
};

const char* VersionStepName(VersionStep step);

struct VersionInfo {
  VersionStep failedStep = VersionStep::None;
  std::string translation;
  std::map<std::string, std::string> texts;  // every key but "Translation"
};

VersionInfo ReadVersionInfo(const std::string& filePath);

// "FileVersion" of a block that was read, or "Unknown" when it has none.
std::string FileVersionText(const VersionInfo& info);

}  // namespace platform
