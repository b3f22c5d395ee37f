/*
 * Checks which show command platform::StartupShowCommand derives from REPORT_SHOWCMD, with one run
 * of the loop for each value in a table.
 */
#include "platform/startup_info.h"

#include <gtest/gtest.h>

#include "support/scoped_env.h"

namespace {

struct ShowCase {
  const char* value;  // nullptr: unset
  int expected;
};

TEST(StartupShowCommand, TakesThreeAndSevenAndOtherwiseNormal) {
  // Leading zeros are accepted, but blanks, signs and trailing characters are not. 4294967299 is
  // 2^32 + 3, so a conversion that wrapped to 32 bits would wrongly take it for 3.
  const ShowCase cases[] = {
      {nullptr, platform::SW_SHOWNORMAL},
      {"3", platform::SW_SHOWMAXIMIZED},
      {"7", platform::SW_SHOWMINNOACTIVE},
      {"03", platform::SW_SHOWMAXIMIZED},
      {"1", platform::SW_SHOWNORMAL},
      {"0", platform::SW_SHOWNORMAL},
      {"2", platform::SW_SHOWNORMAL},
      {"6", platform::SW_SHOWNORMAL},
      {"", platform::SW_SHOWNORMAL},
      {" 3", platform::SW_SHOWNORMAL},
      {"3 ", platform::SW_SHOWNORMAL},
      {"+7", platform::SW_SHOWNORMAL},
      {"-3", platform::SW_SHOWNORMAL},
      {"3x", platform::SW_SHOWNORMAL},
      {"0x3", platform::SW_SHOWNORMAL},
      {"4294967299", platform::SW_SHOWNORMAL},
  };
  for (const ShowCase& c : cases) {
    SCOPED_TRACE(c.value ? c.value : "(unset)");
    // Lives for one pass, so the old value is back before the next case.
    test_support::ScopedEnv env("REPORT_SHOWCMD", c.value);
    EXPECT_EQ(platform::StartupShowCommand(), c.expected);
  }
}

}  // namespace
