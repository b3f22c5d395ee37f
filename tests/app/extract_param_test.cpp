/*
 * Checks ExtractParam on whole command lines, one table row per test. The rows describe a plain
 * text search: the key, in either case of its ASCII letters, counts wherever a bracket follows it
 * directly, even inside a path or another value. Only the first such place is tried, and a value
 * that cannot be read from it comes back empty.
 */
#include "app/extract_param.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* name;
  std::string line;
  std::string key;
  std::string expected;
};

// With its closing bracket, a value of 254 bytes is the longest that is returned; at 255 the
// result is empty, not cut short.
const std::string k254(254, 'x');
const std::string k255(255, 'x');

// Brackets do not nest: "where[a[1]] = 2]" gives "a[1". Bytes above 0x7F must match exactly, so
// \xe4 is passed over when the key has \xc4.
const Case kCases[] = {
    {"capitals", "/bin/Report REPORT[a.json]", "Report", "a.json"},
    {"small letters", "/bin/Report report[a.json]", "Report", "a.json"},
    {"value keeps its case", "/bin/Report rEpOrT[MiXeD.Json]", "Report", "MiXeD.Json"},
    {"end of a longer word", "/bin/Report SubReport[s.json]", "Report", "s.json"},
    {"UserPassword finds Password", "x UserPassword[secret]", "Password", "secret"},
    {"blank before bracket", "x Report [a.json]", "Report", ""},
    {"Parm1 not in Parm10", "x Parm10[ten]", "Parm1", ""},
    {"Parm1 not in Parm01", "x Parm01[one]", "Parm1", ""},
    {"first occurrence wins", "x Output[toHTML] Output[toWindow]", "Output", "toHTML"},
    {"key inside another value", "x where[Report[x]] Report[real.json]", "Report", "x"},
    {"key in the program path", "/opt/Report[1]/Report Report[a.json]", "Report", "1"},
    {"first has no close in window", "x Report[" + k255 + "] Report[b]", "Report", ""},
    {"254 bytes whole", "x Report[" + k254 + "]", "Report", k254},
    {"255 bytes empty", "x Report[" + k255 + "]", "Report", ""},
    {"ends at first ]", "x where[a[1]] = 2]", "where", "a[1"},
    {"blanks kept", "x where[ a = 1 ]", "where", " a = 1 "},
    {"quoted parameter", "x \"Report[my report.json]\"", "Report", "my report.json"},
    {"inner quotes and backslashes kept", "x where[{T.F} = \\\"x\\\"]", "where", "{T.F} = \\\"x\\\""},
    {"empty brackets", "x Report[]", "Report", ""},
    {"bracket is last byte", "x Report[", "Report", ""},
    {"no closing bracket", "x Report[a.json", "Report", ""},
    {"empty line", "", "Report", ""},
    {"missing key", "/bin/Report Output[toHTML]", "Report", ""},
    {"high bytes not folded", "x \xe4Key[1] \xc4KEY[2]", "\xc4Key", "2"},
    {"0x5D inside a multi-byte character ends the value", "x where[\x81\x5D rest]", "where", "\x81"},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class ExtractParamTest : public testing::TestWithParam<Case> {};

TEST_P(ExtractParamTest, FindsTheValue) {
  const Case& c = GetParam();
  EXPECT_EQ(ExtractParam(c.line, c.key), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lookup, ExtractParamTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) {
                           // Test names may hold letters, digits and underscores only, so "empty
                           // line" becomes "empty_line". Rows must still differ after this.
                           std::string n;
                           for (char ch : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return n;
                         });

}  // namespace
