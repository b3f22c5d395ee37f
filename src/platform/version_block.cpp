/*
 * Supplies the texts callers show: the name of a reading step, and the FileVersion entry of a
 * parsed block, where an entry with an empty value comes back empty, not as "Unknown".
 */
#include "platform/version_block.h"

namespace platform {

const char* VersionStepName(VersionStep step) {
  switch (step) {
    case VersionStep::None: return "";
    case VersionStep::GetFileVersionInfoSize: return "GetFileVersionInfoSize";
    case VersionStep::GlobalAlloc: return "GlobalAlloc";
    case VersionStep::GlobalLock: return "GlobalLock";
    case VersionStep::GetFileVersionInfo: return "GetFileVersionInfo";
    case VersionStep::VerQueryValue: return "VerQueryValue";
  }
  return "";
}

std::string FileVersionText(const VersionInfo& info) {
  const auto found = info.texts.find("FileVersion");
  return found == info.texts.end() ? "Unknown" : found->second;
}

}  // namespace platform
