#include "platform/command_line.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace platform {

std::string ProcessCommandLine() {
  // The kernel ends every argument with a zero byte, an empty one included.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!text.empty() && text.back() == '\0') text.pop_back();
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

}  // namespace platform
