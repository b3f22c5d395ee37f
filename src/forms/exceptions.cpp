/*
 * Implements the exception classes, which record the code address that raised them, and the strict
 * text to integer conversion that throws one of them.
 */
#include "forms/exceptions.h"

#include <cstdint>
#include <limits>

namespace forms {

Exception::Exception(std::string message)
    : message_(std::move(message)), raiseAddress_(__builtin_return_address(0)) {}

Exception::Exception(std::string message, const void* raiseAddress)
    : message_(std::move(message)), raiseAddress_(raiseAddress) {}

Exception::~Exception() = default;

// Passes its own caller's address on, because the base constructor's return address would point
// into this constructor.
EAbort::EAbort() : Exception("Operation abgebrochen", __builtin_return_address(0)) {}

EAbort::EAbort(const void* raiseAddress) : Exception("Operation abgebrochen", raiseAddress) {}

EConvertError::EConvertError(std::string message)
    : Exception(std::move(message), __builtin_return_address(0)) {}

EOutOfResources::EOutOfResources(std::string message)
    : Exception(std::move(message), __builtin_return_address(0)) {}

void Abort() { throw EAbort(__builtin_return_address(0)); }

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int StrToInt(const std::string& text) {
  // Text that is empty or all blanks gives npos, so the loop is skipped and the test for no digits
  // throws.
  std::size_t i = text.find_first_not_of(' ');
  bool negative = false;
  if (i != std::string::npos && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulated as a negative number, which also holds the smallest int.
  std::int64_t value = 0;
  const std::int64_t limit = std::int64_t{std::numeric_limits<int>::min()};
  const std::size_t firstDigit = i;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    value = value * 10 - (text[i] - '0');
    // Stopping at the first value past the limit keeps the 64-bit number from overflowing on long
    // input.
    if (value < limit) break;
  }
  // "-2147483648" passes, while "2147483648" reaches the same value and fails only the test for a
  // missing minus sign.
  if (i == firstDigit || i != text.size() || value < limit ||
      (!negative && -value > std::numeric_limits<int>::max())) {
    throw EConvertError("'" + text + "' ist kein gültiger Integerwert");
  }
  return static_cast<int>(negative ? value : -value);
}

}  // namespace forms
