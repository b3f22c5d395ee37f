/*
 * Builds the text shown for an exception that escapes the main block. The exception is rethrown to
 * learn its type, its raise address becomes a module name and an offset, and these go into a
 * German sentence with the message below it. Nothing is kept between calls.
 */
#include "forms/application_error.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdio>
#include <filesystem>

#include "forms/exceptions.h"

namespace forms {

namespace {

// If the link cannot be read, the error code overload returns an empty path, so the name is empty
// and nothing is thrown.
std::string ProgramFileName() {
  std::error_code ignored;
  return std::filesystem::read_symlink("/proc/self/exe", ignored).filename().string();
}

}  // namespace

CodeLocation LocateCode(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (address && dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) != 0) {
    const auto base = reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    // The program itself has no name in the link map (dladdr would give
    // argv[0], which the caller chooses).
    const bool inProgram = !map || !map->l_name || map->l_name[0] == '\0';
    std::string module = inProgram ? ProgramFileName()
                                   : std::filesystem::path(map->l_name).filename().string();
    // Counting from the load base keeps the offset the same wherever the module was loaded:
    // address 0x7f1234 with base 0x7f0000 gives 0x1234.
    return {module, reinterpret_cast<std::uintptr_t>(address) - base};
  }
  return {ProgramFileName(), reinterpret_cast<std::uintptr_t>(address)};
}

std::string WithFullStop(const std::string& message) {
  if (message.empty() || message.back() == '.') return message;
  return message + ".";
}

std::string ApplicationErrorText(const std::string& className, const CodeLocation& where,
                                 const std::string& message) {
  char offset[32];
  std::snprintf(offset, sizeof offset, "%08llX", static_cast<unsigned long long>(where.offset));
  return "Exception " + className + " in Modul " + where.module + " bei " + offset + ".\n" +
         WithFullStop(message);
}

std::string ApplicationErrorText(const std::exception_ptr& error) {
  try {
    // Exception derives from std::exception, so its handler must stand first to keep the class
    // name and raise address.
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return ApplicationErrorText(e.ClassName(), LocateCode(e.RaiseAddress()), e.Message());
  } catch (const std::exception& e) {
    // The null address yields the program file and offset 00000000.
    return ApplicationErrorText("Exception", LocateCode(nullptr), e.what());
  } catch (...) {
    return ApplicationErrorText("Exception", LocateCode(nullptr), "Unbekannte Ausnahme");
  }
}

}  // namespace forms
