#pragma once
#include <QString>
#include <cstdint>
#include <exception>

namespace rpe {

// A failure inside the engine: the code and text that the C interface leaves
// on the job. The text's first sentence says what went wrong and where; it
// holds no full stop, because callers may show only that sentence.
class EngineError : public std::exception {
 public:
  EngineError(int16_t code, QString text) : code_(code), text_(std::move(text)) {}
  int16_t code() const { return code_; }
  const QString& text() const { return text_; }
  const char* what() const noexcept override { return "engine error"; }

 private:
  int16_t code_;
  QString text_;
};

[[noreturn]] inline void Fail(int16_t code, const QString& text) { throw EngineError(code, text); }

// The failure of a run that the user cancelled.
[[noreturn]] void FailCancelled();

}  // namespace rpe
