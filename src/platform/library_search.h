#pragma once
#include <string>

namespace platform {

// Finds a library by its plain file name: the directories of LD_LIBRARY_PATH
// in order, then the program's own directory, then /usr/local/lib and
// /usr/lib. Returns the full path, or the empty text when none holds it.
std::string SearchLibrary(const std::string& plainName);

}  // namespace platform
