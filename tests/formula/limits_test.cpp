// Long formulas still select the right rows; monstrous ones are refused
// with a message instead of exhausting the stack.
#include "formula/sample_database.h"

#include <gtest/gtest.h>

namespace formula_test {
namespace {

QString repeated(const QString& piece, int times) {
  QString text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// {Customers.Visits} = 0 or ... or {Customers.Visits} = terms - 1
QString orChain(int terms) {
  QStringList parts;
  for (int i = 0; i < terms; ++i) parts << QStringLiteral("{Customers.Visits} = %1").arg(i);
  return parts.join(QStringLiteral(" or "));
}

// Whether or not the database is handed them: some go past what its
// parser takes.
TEST(LongFormulas, SelectTheSameRowsEitherWay) {
  SampleDatabase database;
  SampleSchema schema;
  const Ids anyVisits = {1, 2, 4, 5, 6, 7, 8, 9, 10};
  const std::pair<QString, Ids> cases[] = {
      {orChain(250), anyVisits},
      {orChain(1500), anyVisits},
      {repeated("not ", 10) + "{Customers.Vip}", {1, 4, 6, 9}},
      {repeated("not ", 31) + "{Customers.Vip}", {2, 3, 5, 7, 8, 10}},
      {repeated("(", 150) + "{Customers.Vip}" + repeated(")", 150), {1, 4, 6, 9}},
      // Each level leaves more than its parenthesis on the parser's stack.
      {repeated("{Customers.Visits} - (", 40) + "{Customers.Visits}" + repeated(")", 40) + " = {Customers.Visits}",
       anyVisits},
      {repeated("-", 60) + "{Customers.Visits} = {Customers.Visits}", anyVisits},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text.left(60).toStdString());
    const auto formula = Formula::Compile(text, schema, nullptr);
    ASSERT_TRUE(formula);
    EXPECT_EQ(database.selectedRowByRow(*formula, QStringLiteral("Customers")), expected);
    if (const auto bySql = database.selectedBySql(*formula, QStringLiteral("Customers"))) {
      EXPECT_EQ(*bySql, expected);
    }
  }
}

TEST(MonstrousFormulas, AreRefusedWithAMessage) {
  SampleSchema schema;
  const std::pair<QString, const char*> cases[] = {
      {repeated("(", 100000) + "True" + repeated(")", 100000), "Formula nested too deeply at character "},
      {repeated("not ", 100000) + "True", "Formula nested too deeply at character "},
      {"{Customers.Visits} = " + repeated("- ", 100000) + "1", "Formula nested too deeply at character "},
      {orChain(5000), "Formula too long to follow at character "},
  };
  for (const auto& [text, message] : cases) {
    rpe::formula::CompileError error;
    EXPECT_FALSE(Formula::Compile(text, schema, &error));
    EXPECT_TRUE(error.message.startsWith(QLatin1String(message))) << error.message.toStdString();
  }
}

}  // namespace
}  // namespace formula_test
