/*
 * Loads the engine, fetches its texts and turns its failures into raised errors.
 */
#include "component/engine_library.h"

#include <vector>

namespace component::detail {

bool EngineLibrary::Load(const std::string& path) {
  // A failed load leaves library_ null, and a library held before is released either way.
  library_ = platform::Library::Load(path);
  return library_ != nullptr;
}

void* EngineLibrary::Symbol(const char* name) const { return library_ ? library_->Symbol(name) : nullptr; }

bool EngineLibrary::TakeText(RpeTextHandle handle, int16_t length, std::string& text) const {
  text.clear();
  if (length <= 0) return true;
  std::vector<char> buffer(static_cast<size_t>(length), '\0');
  if (!Get(entry::RpeGetHandleString)(handle, buffer.data(), length)) return false;
  // Ends the text within the buffer whatever the engine wrote: a length of 5 yields at most 4
  // characters.
  buffer.back() = '\0';
  text = buffer.data();
  return true;
}

void EngineLibrary::RaiseEngineError(RpeJob job, const std::string& context) const {
  const int16_t code = Get(entry::RpeGetErrorCode)(job);
  // Raise does not return, so the code below runs only for a nonzero code.
  if (code == 0) errors_.Raise(OwnError::UndefinedEngineError, context);
  RpeTextHandle handle = nullptr;
  int16_t length = 0;
  std::string message;
  // A refused text leaves the message empty; the code and context are still raised.
  if (Get(entry::RpeGetErrorText)(job, &handle, &length)) TakeText(handle, length, message);
  // Only what stands before the first full stop is shown.
  message = message.substr(0, message.find('.'));
  errors_.Raise(code, message + "\n" + context);
}

}  // namespace component::detail
