#include "engine/output/cups_library.h"

#include <dlfcn.h>

#include <optional>

namespace rpe {
namespace {

template <class Fn>
Fn Symbol(void* library, const char* name) {
  return reinterpret_cast<Fn>(dlsym(library, name));
}

std::optional<CupsLibrary> Load() {
  void* library = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!library) return std::nullopt;
  CupsLibrary cups{Symbol<decltype(&cupsGetNamedDest)>(library, "cupsGetNamedDest"),
                   Symbol<decltype(&cupsGetOption)>(library, "cupsGetOption"),
                   Symbol<decltype(&cupsFreeDests)>(library, "cupsFreeDests"),
                   Symbol<decltype(&cupsLastError)>(library, "cupsLastError")};
  if (!cups.getNamedDest || !cups.getOption || !cups.freeDests || !cups.lastError) return std::nullopt;
  return cups;
}

}  // namespace

const CupsLibrary* Cups() {
  static const std::optional<CupsLibrary> cups = Load();
  return cups ? &*cups : nullptr;
}

}  // namespace rpe
