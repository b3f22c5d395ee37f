#pragma once
// The text of the framework's box for an exception that leaves the main
// block ("Anwendungsfehler").
#include <cstdint>
#include <exception>
#include <string>

namespace forms {

// The module file (its name without the path) holding a code address, and
// the address counted from the module's start. For an address in no module:
// the program file and the address as it is.
struct CodeLocation {
  std::string module;
  std::uintptr_t offset = 0;
};
CodeLocation LocateCode(const void* address);

// The message with a full stop added when it does not end with one (an
// empty message stays empty).
std::string WithFullStop(const std::string& message);

// "Exception <class> in Modul <module> bei <offset as 8 hex digits>." and, on
// the next line, the message with its full stop.
std::string ApplicationErrorText(const std::string& className, const CodeLocation& where,
                                 const std::string& message);

// The same for any exception: the framework's own with their class name and
// raise address, others as class "Exception".
std::string ApplicationErrorText(const std::exception_ptr& error);

}  // namespace forms
