/*
 * Turns an engine's version text into major and build numbers and decides whether that version is
 * accepted.
 */
#include "component/version_rule.h"

#include "forms/exceptions.h"

namespace component::detail {

EngineVersion ParseFileVersion(const std::string& text) {
  // A comma wins over a point when the text holds both.
  const char separator = text.find(',') != std::string::npos   ? ','
                         : text.find('.') != std::string::npos ? '.'
                                                               : '\0';
  if (separator == '\0') return {};
  EngineVersion version;
  const size_t first = text.find(separator);
  version.major = forms::StrToInt(text.substr(0, first));
  size_t third = first;
  for (int i = 0; i < 2 && third != std::string::npos; ++i) third = text.find(separator, third + 1);
  // Fewer than four parts leave no build text at all.
  version.build = forms::StrToInt(third == std::string::npos ? std::string() : text.substr(third + 1));
  return version;
}

bool IsAcceptedVersion(const EngineVersion& version) {
  return version.major > 5 || (version.major == 5 && version.build >= 108);
}

std::string Trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

}  // namespace component::detail
