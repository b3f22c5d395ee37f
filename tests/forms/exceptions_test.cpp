/*
 * Checks the number conversion with its error text, and the exceptions' record of where they were
 * raised. The two extern functions raise from known places, and SymbolAt turns a recorded address
 * back into a function name. They must not be inlined, or the address would belong to the test
 * body.
 */
#include "forms/exceptions.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Raisers with plain names, so that dladdr can name the code that raised.
extern "C" __attribute__((noinline)) void forms_test_ThrowConvertError() {
  throw forms::EConvertError("x");
}
extern "C" __attribute__((noinline)) void forms_test_CallAbort() { forms::Abort(); }

namespace {

std::string SymbolAt(const void* address) {
  Dl_info info{};
  // dladdr can find the module and yet no symbol, so the name is checked as well.
  if (dladdr(address, &info) == 0 || !info.dli_sname) return "";
  return info.dli_sname;
}

TEST(StrToInt, ReadsDecimalNumbers) {
  // Leading blanks, a plus sign and leading zeros are accepted. The lowest int is written as a
  // subtraction because 2147483648 does not fit an int.
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"0", 0},          {"42", 42},
      {"   42", 42},     {"+7", 7},
      {"-0012", -12},    {"0005", 5},
      {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(forms::StrToInt(c.text), c.value) << c.text;
}

TEST(StrToInt, RefusesAnythingElseWithTheConversionMessage) {
  // A blank is refused after the digits although it is accepted before them. The last three values
  // lie outside the int range, two of them by just one.
  const char* cases[] = {"", "   ", "12a", "12 ", "1.5", "+", "-", "--1", "0x10", "$10",
                         "2147483648", "-2147483649", "99999999999999999999"};
  for (const char* text : cases) {
    try {
      forms::StrToInt(text);
      ADD_FAILURE() << "accepted '" << text << "'";
    } catch (const forms::EConvertError& e) {
      EXPECT_EQ(e.Message(), std::string("'") + text + "' ist kein gültiger Integerwert");
      EXPECT_STREQ(e.ClassName(), "EConvertError");
    }
  }
}

TEST(Exceptions, RecordTheCodeThatRaisedThem) {
  try {
    forms_test_ThrowConvertError();
    FAIL();
  } catch (const forms::Exception& e) {
    EXPECT_EQ(SymbolAt(e.RaiseAddress()), "forms_test_ThrowConvertError");
  }
}

TEST(Exceptions, AbortRaisesAtItsCaller) {
  try {
    forms_test_CallAbort();
    FAIL();
  } catch (const forms::EAbort& e) {
    EXPECT_EQ(e.Message(), "Operation abgebrochen");
    EXPECT_STREQ(e.ClassName(), "EAbort");
    // Not inside Abort itself: the caller asked for the abort.
    EXPECT_NE(SymbolAt(e.RaiseAddress()), SymbolAt(reinterpret_cast<const void*>(&forms::Abort)));
    EXPECT_NE(e.RaiseAddress(), nullptr);
  }
}

}  // namespace
