/*
 * Takes the start-up show command from the environment, accepting only text that is a number to
 * its last character: "7" counts, while "7 " and "+3" give the normal display.
 */
#include "platform/startup_info.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

namespace platform {

int StartupShowCommand() {
  const char* text = std::getenv("REPORT_SHOWCMD");
  if (text == nullptr) return SW_SHOWNORMAL;
  const char* end = text + std::strlen(text);
  int value = 0;
  const auto [stop, error] = std::from_chars(text, end, value);
  if (error != std::errc() || stop != end) return SW_SHOWNORMAL;
  if (value == SW_SHOWMAXIMIZED || value == SW_SHOWMINNOACTIVE) return value;
  return SW_SHOWNORMAL;
}

}  // namespace platform
