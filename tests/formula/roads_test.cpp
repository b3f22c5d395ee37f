// The two roads of a selection, the database's WHERE clause and the check
// row by row, select the same rows on every tested data source, messy
// values included; and those are the rows the documentation promises.
#include <gtest/gtest.h>

#include "formula/messy_tables.h"
#include "formula/random_formula.h"

namespace formula_test {
namespace {

using rpe::formula::Formula;

constexpr int kSQLite = 1, kPostgreSQL = 2, kODBC = 4, kEvery = kSQLite | kPostgreSQL | kODBC;

struct Case {
  const char* formula;
  Ids expected;
  int sources;  // where `expected` holds; elsewhere the two roads only have to agree
};

const Ids kWithK = {1, 2, 4, 5, 6, 7, 8, 9, 10};

const Case kCases[] = {
    // An integer column against fractions and values past its range.
    {"{m.k} = 101.5", {}, kEvery},
    {"{m.k} > 101.5", {2, 6}, kEvery},
    {"{m.k} in [101.5, 7]", {8}, kEvery},
    {"{m.k} < 1e10", kWithK, kEvery},
    {"{m.k} = 2147483648", {}, kEvery},
    {"not ({m.k} <= -2147483649)", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, kEvery},
    // Whole numbers past 2^53, in fields and in the formula, compare exactly.
    {"{m.big} = 9007199254740993", {2}, kEvery},
    {"{m.big} > 9007199254740992", {2, 5}, kEvery},
    {"{m.big} = 9223372036854775807", {5}, kEvery},
    {"{m.big} in [9007199254740993, 1]", {2, 8}, kEvery},
    {"{m.r} = 10000000000000001", {}, kEvery},
    // Date, date-time and time texts in other than the documented forms are
    // empty; PostgreSQL holds NULL in their place.
    {"{m.d} = {m.d}", {1, 7}, kSQLite | kPostgreSQL},
    {"{m.dt} = {m.dt}", {1, 7, 10}, kSQLite},
    {"{m.t} = {m.t}", {1, 7, 8, 10}, kSQLite},
    {"IsNull({m.d})", {2, 3, 4, 5, 6, 8, 9, 10}, kSQLite | kPostgreSQL},
    {"IsNull({m.t})", {2, 3, 4, 5, 6, 9}, kSQLite},
    {"{m.d} < #2024-03-02#", {1, 7}, kSQLite | kPostgreSQL},
    {"not ({m.t} > #10:00:00#)", {2, 3, 4, 5, 6, 8, 9}, kSQLite},
    {"Year({m.d}) = 2024", {1, 7}, kSQLite | kPostgreSQL},
    {"{m.d} = DateTime(2024, 3, 1, 0, 0, 0)", {1}, kSQLite | kPostgreSQL},
    {"{m.dt} in #2024-02-29# to #2024-03-01 10:30:00#", {1, 7, 10}, kSQLite},
};

class Roads : public ::testing::TestWithParam<Source> {
 protected:
  void SetUp() override {
    table_ = std::make_unique<MessyTable>(GetParam());
    if (table_->unavailable()) GTEST_SKIP() << "no PostgreSQL server: run by postgres_run.sh";
  }
  int sourceBit() const { return 1 << int(GetParam()); }
  std::unique_ptr<MessyTable> table_;
};

std::string IdsText(const Ids& ids) {
  std::string text;
  for (qlonglong id : ids) text += ' ' + std::to_string(id);
  return text;
}

TEST_P(Roads, EachFaultCaseSelectsTheDocumentedRowsBothWays) {
  MessySchema schema;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.formula);
    const auto formula = Formula::Compile(QString::fromUtf8(c.formula), schema, nullptr);
    ASSERT_TRUE(formula);
    const Ids byRow = table_->selectedRowByRow(*formula);
    QString error;
    const std::optional<Ids> bySql = table_->selectedBySql(*formula, &error);
    EXPECT_EQ(error.toStdString(), "");
    if (bySql) {
      EXPECT_EQ(IdsText(*bySql), IdsText(byRow)) << "by SQL, then row by row";
    }
    if (c.sources & sourceBit()) {
      EXPECT_EQ(IdsText(byRow), IdsText(c.expected));
    }
  }
}

// Random formulas over the messy rows: whatever the database is handed
// selects what the row-by-row check selects.
TEST_P(Roads, RandomFormulasSelectTheSameRowsBothWays) {
  constexpr int kFormulas = 2000;
  RandomFormula random(20241231);
  MessySchema schema;
  for (int i = 0; i < kFormulas; ++i) {
    const QString text = random.next();
    rpe::formula::CompileError error;
    const auto formula = Formula::Compile(text, schema, &error);
    ASSERT_TRUE(formula) << text.toStdString() << ": " << error.message.toStdString();
    QString sqlError;
    const std::optional<Ids> bySql = table_->selectedBySql(*formula, &sqlError);
    if (!bySql) continue;
    const Ids byRow = table_->selectedRowByRow(*formula);
    if (sqlError.isEmpty() && *bySql == byRow) continue;
    ADD_FAILURE() << text.toStdString() << "\n" << sqlError.toStdString() << "\nby SQL:" << IdsText(*bySql)
                  << "\nrow by row:" << IdsText(byRow);
  }
}

// A whole number against an integer column stays a comparison that the
// column's index serves.
TEST(PostgresIndex, ServesWholeNumbers) {
  MessyTable table(Source::PostgreSQL);
  if (table.unavailable()) GTEST_SKIP() << "no PostgreSQL server: run by postgres_run.sh";
  MessySchema schema;
  for (const char* text : {"{m.k} = 101", "{m.k} > 1e10", "{m.k} in [7, 102]", "{m.k} in -5 to 2147483648"}) {
    SCOPED_TRACE(text);
    const auto formula = Formula::Compile(QString::fromUtf8(text), schema, nullptr);
    ASSERT_TRUE(formula);
    const QString plan = table.plan(*formula);
    EXPECT_TRUE(plan.contains(QStringLiteral("m_k"))) << plan.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Sources, Roads, ::testing::Values(Source::SQLite, Source::PostgreSQL, Source::ODBC),
                         [](const auto& info) { return std::string(SourceName(info.param)); });

}  // namespace
}  // namespace formula_test
