#pragma once
// How the component reports a failure: the last error, the OnError event and
// the silent abort.
#include <cstdint>
#include <string>

#include "component/own_errors.h"

namespace component {

class TRpe;

namespace detail {

// Thrown when an OnError handler chose to ignore the error: the failing
// operation stops, and its public entry point returns normally.
struct Abandoned {};

class ErrorRoad {
 public:
  explicit ErrorRoad(TRpe& sender) : sender_(sender) {}

  // Sets the last error and raises OnError; then the silent abort, or
  // Abandoned when the handler ignored it. Without a handler: ERpeError.
  [[noreturn]] void Raise(int16_t number, const std::string& text);
  // An error of the component's own, its text followed by the line that
  // tells where it arose, when there is one.
  [[noreturn]] void Raise(OwnError error, const std::string& context = {});

  // The message of the ERpeError that stands for an error.
  static std::string ExceptionText(int16_t number, const std::string& text);

  void Clear();
  const std::string& LastText() const { return lastText_; }
  int16_t LastNumber() const { return lastNumber_; }

 private:
  TRpe& sender_;
  std::string lastText_;
  int16_t lastNumber_ = 0;
};

}  // namespace detail
}  // namespace component
