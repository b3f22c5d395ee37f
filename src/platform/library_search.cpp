#include "platform/library_search.h"

#include <sys/stat.h>

#include <cstdlib>
#include <vector>

#include "platform/program_directory.h"

namespace platform {
namespace {

// The loader's own rule: entries are separated by colons or semicolons.
std::vector<std::string> LibraryPathDirectories() {
  std::vector<std::string> directories;
  const char* value = std::getenv("LD_LIBRARY_PATH");
  if (value == nullptr) return directories;
  std::string entry;
  // The final zero byte also ends an entry, so the last directory is stored before the loop stops.
  // Empty entries are dropped: "/a::/b" gives "/a" and "/b".
  for (const char* c = value;; ++c) {
    if (*c == ':' || *c == ';' || *c == '\0') {
      if (!entry.empty()) directories.push_back(entry);
      entry.clear();
      if (*c == '\0') break;
    } else {
      entry += *c;
    }
  }
  return directories;
}

std::string Join(const std::string& directory, const std::string& name) {
  // back() needs a non-empty directory, which the way the list is built guarantees.
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string SearchLibrary(const std::string& plainName) {
  if (plainName.empty() || plainName == "." || plainName == ".." ||
      plainName.find('/') != std::string::npos)
    return {};
  std::vector<std::string> directories = LibraryPathDirectories();
  if (std::string own = ProgramDirectory(); !own.empty()) directories.push_back(own);
  directories.push_back("/usr/local/lib");
  directories.push_back("/usr/lib");
  for (const std::string& directory : directories) {
    const std::string candidate = Join(directory, plainName);
    if (IsRegularFile(candidate)) return candidate;
  }
  return {};
}

}  // namespace platform
