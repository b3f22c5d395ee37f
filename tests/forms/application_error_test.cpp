/*
 * Checks the text that reports an exception, and the lookup that turns a code address into a
 * module name and an offset. The first test gives the text builder fixed values, so the wording
 * can be compared exactly. The next two start from an exception_ptr, where the offset is either
 * matched by a pattern or known to be zero. The last one calls the lookup directly.
 */
#include "forms/application_error.h"

#include <QtGlobal>
#include <filesystem>
#include <gtest/gtest.h>
#include <regex>
#include <stdexcept>

#include "forms/exceptions.h"

namespace {

std::string TestProgramName() {
  // Taken from the running process, so the expected module name follows whatever the test binary
  // is called.
  return std::filesystem::read_symlink("/proc/self/exe").filename().string();
}

TEST(ApplicationErrorText, NamesClassModuleAndAddressThenTheMessage) {
  const struct {
    const char* message;
    const char* secondLine;
  } cases[] = {
      {"Operation abgebrochen", "Operation abgebrochen."},
      {"Ends with a stop.", "Ends with a stop."},
      {"Error:102 Incompatible RPE version\nRPE32.DLL being loaded: 5.0.0.107",
       "Error:102 Incompatible RPE version\nRPE32.DLL being loaded: 5.0.0.107."},
      {"", ""},
  };
  for (const auto& c : cases) {
    // The offset is padded to eight hex digits, so 0x12ABCD reads 0012ABCD. A full stop is added
    // unless the message already ends in one or is empty.
    EXPECT_EQ(forms::ApplicationErrorText("EAbort", {"Report", 0x12ABCD}, c.message),
              std::string("Exception EAbort in Modul Report bei 0012ABCD.\n") + c.secondLine);
  }
}

TEST(ApplicationErrorText, ForARaisedExceptionUsesItsClassAndModule) {
  std::exception_ptr error;
  try {
    forms::Abort();
  } catch (...) {
    error = std::current_exception();
  }
  const std::regex expected("Exception EAbort in Modul " + TestProgramName() +
                            " bei [0-9A-F]{8}\\.\nOperation abgebrochen\\.");
  EXPECT_TRUE(std::regex_match(forms::ApplicationErrorText(error), expected))
      << forms::ApplicationErrorText(error);
}

TEST(ApplicationErrorText, OtherExceptionsCountAsClassException) {
  const auto error = std::make_exception_ptr(std::runtime_error("boom"));
  // A standard exception records no raise address, hence the zero offset with the program itself
  // as the module.
  EXPECT_EQ(forms::ApplicationErrorText(error),
            "Exception Exception in Modul " + TestProgramName() + " bei 00000000.\nboom.");
}

TEST(LocateCode, CountsFromTheStartOfTheHoldingModule) {
  const forms::CodeLocation inProgram = forms::LocateCode(reinterpret_cast<const void*>(&TestProgramName));
  EXPECT_EQ(inProgram.module, TestProgramName());
  const forms::CodeLocation inLibrary = forms::LocateCode(reinterpret_cast<const void*>(&qVersion));
  EXPECT_EQ(inLibrary.module, "libQt6Core.so.6");
  // Offsets within a module, not addresses in the process.
  EXPECT_LT(inProgram.offset, 0x10000000u);
  EXPECT_LT(inLibrary.offset, 0x10000000u);
}

}  // namespace
