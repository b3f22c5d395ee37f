/*
 * Walks the bytes of a version block once from front to back, with one read position shared by the
 * loop and NextText. Each text must have its end inside the block before it is copied. Pairs
 * stored before a failure stay in `info`, so the returned step has to be looked at first.
 */
#include "platform/version_block_parse.h"

#include <cstring>
#include <optional>

namespace platform {
namespace {

// The zero-terminated text at `position`, which then moves past its zero.
std::optional<std::string> NextText(const char* bytes, std::size_t size, std::size_t& position) {
  // `position` is at most `size`, since it moves one past a zero found inside the block; at `size`
  // the search covers no bytes and gives null.
  const void* zero = std::memchr(bytes + position, '\0', size - position);
  if (zero == nullptr) return {};
  const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(zero) - (bytes + position));
  std::string text(bytes + position, length);
  position += length + 1;
  return text;
}

}  // namespace

VersionStep ParseVersionBlock(const char* bytes, std::size_t size, VersionInfo& info) {
  constexpr std::size_t kMagicSize = sizeof(PLATFORM_VERSION_MAGIC);  // with its zero byte
  if (size < kMagicSize || std::memcmp(bytes, PLATFORM_VERSION_MAGIC, kMagicSize) != 0)
    return VersionStep::GetFileVersionInfo;
  bool hasTranslation = false;
  std::size_t position = kMagicSize;
  for (;;) {
    std::optional<std::string> key = NextText(bytes, size, position);
    if (!key) return VersionStep::GetFileVersionInfo;
    if (key->empty()) break;
    std::optional<std::string> value = NextText(bytes, size, position);
    if (!value) return VersionStep::GetFileVersionInfo;
    // The first of several equal keys counts.
    if (*key == "Translation") {
      if (!hasTranslation) info.translation = std::move(*value);
      hasTranslation = true;
    } else {
      // emplace leaves the value of an earlier equal key untouched.
      info.texts.emplace(std::move(*key), std::move(*value));
    }
  }
  return hasTranslation ? VersionStep::None : VersionStep::VerQueryValue;
}

}  // namespace platform
