#pragma once
#include <exception>
#include <string>

namespace forms {

// The framework's exception base: a message, the class name shown in the
// framework's boxes, and the code address at which it was raised.
class Exception : public std::exception {
 public:
  // Records the caller's address as the raise address.
  __attribute__((noinline)) explicit Exception(std::string message);
  ~Exception() override;

  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const { return message_; }
  virtual const char* ClassName() const { return "Exception"; }
  const void* RaiseAddress() const { return raiseAddress_; }

 protected:
  Exception(std::string message, const void* raiseAddress);

 private:
  std::string message_;
  const void* raiseAddress_;
};

[[noreturn]] __attribute__((noinline)) void Abort();

// The silent abort: handlers drop it without a message.
class EAbort : public Exception {
 public:
  __attribute__((noinline)) EAbort();
  const char* ClassName() const override { return "EAbort"; }

 private:
  // Abort() passes its caller's address, so the abort points at the code
  // that asked for it.
  explicit EAbort(const void* raiseAddress);
  friend void Abort();
};

class EConvertError : public Exception {
 public:
  __attribute__((noinline)) explicit EConvertError(std::string message);
  const char* ClassName() const override { return "EConvertError"; }
};

class EOutOfResources : public Exception {
 public:
  __attribute__((noinline)) explicit EOutOfResources(std::string message);
  const char* ClassName() const override { return "EOutOfResources"; }
};

// Raises EAbort, with the caller's address as the raise address.
[[noreturn]] void Abort();

// The decimal conversion of the framework: blanks before the number, a sign
// and leading zeros are allowed, nothing may follow the digits; otherwise
// EConvertError "'<text>' ist kein gültiger Integerwert".
int StrToInt(const std::string& text);

}  // namespace forms
