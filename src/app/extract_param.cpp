/*
 * Looks the key up in a folded copy of the command line and cuts the value from the original, so
 * the value keeps its case. Folding replaces byte for byte, which keeps positions equal in both.
 */
#include "app/extract_param.h"

#include <algorithm>

namespace {

// Folding is fixed to ASCII so that it never depends on the locale.
char FoldToCapital(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Folded(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), FoldToCapital);
  return text;
}

constexpr std::size_t kWindow = 255;

}  // namespace

std::string ExtractParam(const std::string& commandLine, const std::string& key) {
  const std::size_t at = Folded(commandLine).find(Folded(key) + "[");
  if (at == std::string::npos) return {};
  const std::size_t start = at + key.size() + 1;
  // The "]" itself must lie inside the window: with start 10 in a long line it may stand at 264 at
  // the latest, giving 254 bytes.
  const std::size_t windowEnd = std::min(commandLine.size(), start + kWindow);
  const std::size_t close = commandLine.find(']', start);
  if (close == std::string::npos || close >= windowEnd) return {};
  return commandLine.substr(start, close - start);
}
