#pragma once
#include <string>

namespace platform {

// The process's arguments as the kernel keeps them, joined by single blanks,
// the program path first as the caller wrote it. No quoting is added.
std::string ProcessCommandLine();

}  // namespace platform
