#pragma once
// Takes variables out of the environment for one test and puts back what was there.
#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <optional>
#include <utility>

namespace engine_gui_test {

class WithoutEnv {
 public:
  explicit WithoutEnv(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      saved_.append({name, qEnvironmentVariableIsSet(name)
                               ? std::optional<QByteArray>(qgetenv(name))
                               : std::nullopt});
      qunsetenv(name);
    }
  }
  ~WithoutEnv() {
    for (const auto& [name, value] : saved_) {
      if (value)
        qputenv(name, *value);
      else
        qunsetenv(name);
    }
  }
  WithoutEnv(const WithoutEnv&) = delete;
  WithoutEnv& operator=(const WithoutEnv&) = delete;

 private:
  QList<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

// The environment of a program started without a display.
class NoDisplayEnv : public WithoutEnv {
 public:
  NoDisplayEnv() : WithoutEnv{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"} {}
};

}  // namespace engine_gui_test
