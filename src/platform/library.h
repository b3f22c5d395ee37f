#pragma once
#include <memory>
#include <string>

namespace platform {

// A loaded shared library; entry points are taken by name at each use.
class Library {
 public:
  // nullptr when the file cannot be loaded.
  static std::unique_ptr<Library> Load(const std::string& path);
  ~Library();
  Library(const Library&) = delete;
  Library& operator=(const Library&) = delete;

  // nullptr when the library has no such entry point.
  void* Symbol(const char* name) const;

 private:
  explicit Library(void* handle) : handle_(handle) {}
  void* handle_;
};

}  // namespace platform
