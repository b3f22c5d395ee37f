#pragma once
// A broken expectation inside a fuzz target: it says what broke, with the
// details, and aborts, so that libFuzzer keeps the input as a crash.
#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void FuzzFailure(const char* what, const std::string& details) {
  // Control bytes written as \xNN, so that a NUL does not end the details.
  std::string shown;
  for (const char c : details) {
    if (static_cast<unsigned char>(c) < 0x20 && c != '\n') {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
      shown += escaped;
    } else {
      shown += c;
    }
  }
  std::fprintf(stderr, "\n==fuzz== %s\n%s\n", what, shown.c_str());
  std::abort();
}
