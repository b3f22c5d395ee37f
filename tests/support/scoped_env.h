#pragma once
// Changes to the environment for one test, undone when the test ends.
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// Sets or removes an environment variable, then puts back what was there.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Set(value);
  }
  ~ScopedEnv() { Set(old_ ? old_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

  void Set(const char* value) {
    if (value)
      setenv(name_.c_str(), value, 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Takes variables out of the environment.
class WithoutEnv {
 public:
  explicit WithoutEnv(std::initializer_list<const char*> names) {
    for (const char* name : names) removed_.push_back(std::make_unique<ScopedEnv>(name, nullptr));
  }

 private:
  std::vector<std::unique_ptr<ScopedEnv>> removed_;
};

// The environment of a program started without a display.
class NoDisplayEnv : public WithoutEnv {
 public:
  NoDisplayEnv() : WithoutEnv{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"} {}
};

}  // namespace test_support
