#include "platform/library.h"

#include <dlfcn.h>

namespace platform {

std::unique_ptr<Library> Library::Load(const std::string& path) {
  if (path.empty()) return nullptr;
  // A name without a slash would send dlopen on its own search; the caller
  // means this very file.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) return nullptr;
  return std::unique_ptr<Library>(new Library(handle));
}

Library::~Library() { dlclose(handle_); }

void* Library::Symbol(const char* name) const {
  if (name == nullptr) return nullptr;
  return dlsym(handle_, name);
}

}  // namespace platform
