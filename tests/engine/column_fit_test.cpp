// How table columns share a page's width, from what their values need.
#include <gtest/gtest.h>

#include "engine/output/column_fit.h"

using rpe::ColumnExtent;

namespace {

struct FitCase {
  const char* name;
  QList<ColumnExtent> extents;  // {line, word}
  qreal available;
  QList<qreal> widths;
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class ColumnFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ColumnFitTest, WidthsFollowTheValues) {
  const QList<qreal> widths = rpe::FitColumns(GetParam().extents, GetParam().available);
  ASSERT_EQ(widths.size(), GetParam().widths.size());
  qreal total = 0;
  for (qsizetype i = 0; i < widths.size(); ++i) {
    EXPECT_NEAR(widths[i], GetParam().widths[i], 1e-9) << "column " << i;
    total += widths[i];
  }
  EXPECT_LE(total, GetParam().available + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnFitTest,
    ::testing::Values(
        // Room for every line: no column wider than its longest line.
        FitCase{"LinesFit", {{10, 5}, {20, 8}}, 100, {10, 20}},
        // The narrow columns keep their lines; the wide one gets its word and
        // what is left.
        FitCase{"WideColumnShares", {{10, 10}, {100, 20}, {60, 30}}, 100, {10, 30, 60}},
        // Two wide columns share what is left beyond their words by how much
        // more their lines need.
        FitCase{"ShareByNeed", {{10, 10}, {100, 10}, {190, 20}}, 100, {10, 10 + 60.0 / 260 * 90, 20 + 60.0 / 260 * 170}},
        // Not even the words fit: the narrow word stays whole, the others share the rest.
        FitCase{"WordsTooWide", {{10, 10}, {200, 120}, {300, 150}}, 100, {10, 45, 45}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
