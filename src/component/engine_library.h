#pragma once
// The loaded engine library; every entry point is taken by name at each use.
#include <memory>
#include <string>

#include "component/engine_entry_points.h"
#include "component/error_road.h"
#include "rpe.h"
#include "platform/library.h"

namespace component::detail {

class EngineLibrary {
 public:
  explicit EngineLibrary(ErrorRoad& errors) : errors_(errors) {}

  bool Load(const std::string& path);
  void Release() { library_.reset(); }
  bool IsLoaded() const { return library_ != nullptr; }

  // The entry point; a missing one is error 104.
  template <class Fn>
  Fn Get(EntryPoint<Fn> entry) const {
    const Fn function = Find(entry);
    if (!function) errors_.Raise(OwnError::MissingFunction, std::string("Function: ") + entry.name);
    return function;
  }
  // nullptr when missing or when no library is loaded; for the closing
  // calls, which report nothing.
  template <class Fn>
  Fn Find(EntryPoint<Fn> entry) const {
    return reinterpret_cast<Fn>(Symbol(entry.name));
  }

  // Reports the engine's error left on `job`, ending in the failing step's
  // context line.
  [[noreturn]] void RaiseEngineError(RpeJob job, const std::string& context) const;
  void Check(RpeBool ok, RpeJob job, const std::string& context) const {
    if (!ok) RaiseEngineError(job, context);
  }

  // Copies out (and so releases) a text that the engine handed over.
  // False when the engine refuses.
  bool TakeText(RpeTextHandle handle, int16_t length, std::string& text) const;

 private:
  void* Symbol(const char* name) const;

  ErrorRoad& errors_;
  std::unique_ptr<platform::Library> library_;
};

}  // namespace component::detail
