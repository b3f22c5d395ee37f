#pragma once
#include <string>

namespace platform {

// The folder of the running program's file; empty when it cannot be told.
std::string ProgramDirectory();

}  // namespace platform
