/*
 * Records a failure, then leaves by an exception: ERpeError without a handler, otherwise the
 * handler's choice between abort and Abandoned.
 */
#include "component/error_road.h"

#include "component/trpe.h"
#include "forms/exceptions.h"

namespace component {

// The raise address is that of the code raising the error.
ERpeError::ERpeError(std::string message)
    : forms::Exception(std::move(message), __builtin_return_address(0)) {}

namespace detail {

void ErrorRoad::Raise(int16_t number, const std::string& text) {
  // Stored before OnError runs, so that a handler asking for the last error gets this one.
  lastNumber_ = number;
  lastText_ = text;
  if (!sender_.OnError) throw ERpeError(ExceptionText(number, text));
  // A handler that leaves the flag alone gets the abort.
  bool ignore = false;
  sender_.OnError(&sender_, number, text, ignore);
  if (!ignore) forms::Abort();
  throw Abandoned{};
}

void ErrorRoad::Raise(OwnError error, const std::string& context) {
  const std::string text = OwnErrorText(error);
  Raise(static_cast<int16_t>(error), context.empty() ? text : text + "\n" + context);
}

std::string ErrorRoad::ExceptionText(int16_t number, const std::string& text) {
  // Number 104 with text "x" gives "Error:104 x".
  return "Error:" + std::to_string(number) + " " + text;
}

void ErrorRoad::Clear() {
  lastNumber_ = 0;
  lastText_.clear();
}

}  // namespace detail
}  // namespace component
