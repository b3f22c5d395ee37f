#pragma once
// Which engine versions the component accepts.
#include <string>

namespace component::detail {

struct EngineVersion {
  int major = 0;
  int build = 0;
};

// The version text split at "," (or else "."): the first part is the major
// version, the rest after the third separator the build; the parts between
// are not read. A text without a separator is 0.0. A part that is no
// decimal integer raises the framework's EConvertError.
EngineVersion ParseFileVersion(const std::string& text);

// 5.x.x.108 or higher; the build counts for major version 5 only.
bool IsAcceptedVersion(const EngineVersion& version);

// Blanks and control characters cut from both ends.
std::string Trimmed(const std::string& text);

}  // namespace component::detail
