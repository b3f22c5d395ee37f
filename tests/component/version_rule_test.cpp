// Which version texts open the engine, which are refused, and which are no
// version at all.
#include "component/version_rule.h"

#include <gtest/gtest.h>

#include "forms/exceptions.h"

namespace {

using component::detail::EngineVersion;
using component::detail::IsAcceptedVersion;
using component::detail::ParseFileVersion;

// When conversionError is set the test reads nothing but text and that message; major, build and
// accepted are then mere fillers.
struct VersionCase {
  const char* text;
  int major;
  int build;
  bool accepted;
  const char* conversionError;  // nullptr: the text is read
};

const VersionCase kVersionCases[] = {
    {"7.0.0.193", 7, 193, true, nullptr},
    {"7,0,0,193", 7, 193, true, nullptr},
    {"6.0.0.0", 6, 0, true, nullptr},
    {"5.0.0.108", 5, 108, true, nullptr},
    {"5.2.1.108", 5, 108, true, nullptr},
    {"5.0.0.107", 5, 107, false, nullptr},
    {"4.9.9.999", 4, 999, false, nullptr},
    {"10.0.0.1", 10, 1, true, nullptr},
    // The second and third parts are never read.
    {"7.x.y.193", 7, 193, true, nullptr},
    {"007.0.0.0193", 7, 193, true, nullptr},
    // No separator: version 0.0, refused.
    {"Unknown", 0, 0, false, nullptr},
    {"7", 0, 0, false, nullptr},
    {"", 0, 0, false, nullptr},
    // With a comma the full stops are no separators.
    {"7,0.0,193", 0, 0, false, "'' ist kein gültiger Integerwert"},
    {"7.0", 0, 0, false, "'' ist kein gültiger Integerwert"},
    {"7.0.0", 0, 0, false, "'' ist kein gültiger Integerwert"},
    {"7.0.0.193.4", 0, 0, false, "'193.4' ist kein gültiger Integerwert"},
    {"x.0.0.193", 0, 0, false, "'x' ist kein gültiger Integerwert"},
    {"7.0.0.193a", 0, 0, false, "'193a' ist kein gültiger Integerwert"},
};

// The quotes keep the empty text visible in a failure message.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class VersionRuleTest : public testing::TestWithParam<VersionCase> {};

TEST_P(VersionRuleTest, ReadsAndJudgesTheVersionText) {
  const VersionCase& c = GetParam();
  if (c.conversionError) {
    try {
      ParseFileVersion(c.text);
      FAIL() << "read " << c.text;
    } catch (const forms::EConvertError& error) {
      EXPECT_EQ(error.Message(), c.conversionError);
    }
    // A text that cannot be converted has no version to judge, and parsing it again below would
    // throw out of the test.
    return;
  }
  const EngineVersion version = ParseFileVersion(c.text);
  EXPECT_EQ(version.major, c.major);
  EXPECT_EQ(version.build, c.build);
  EXPECT_EQ(IsAcceptedVersion(version), c.accepted);
}

// No name generator is given, so the cases are numbered; the texts hold dots and commas, which
// test names may not contain.
INSTANTIATE_TEST_SUITE_P(Texts, VersionRuleTest, testing::ValuesIn(kVersionCases));

// Blanks inside the text stay, as the second line shows, and a text of nothing but blanks becomes
// empty.
TEST(VersionText, IsTrimmedOfBlanksAndControlsAtBothEnds) {
  EXPECT_EQ(component::detail::Trimmed("  7.0.0.193\t\r\n"), "7.0.0.193");
  EXPECT_EQ(component::detail::Trimmed(" 7 . 0 "), "7 . 0");
  EXPECT_EQ(component::detail::Trimmed("   "), "");
}

}  // namespace
