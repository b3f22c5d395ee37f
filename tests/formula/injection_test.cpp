// Conditions written to break out of the SQL select only what they say and
// leave the database file as it was: every value travels bound.
#include "formula/sample_database.h"

#include <gtest/gtest.h>

namespace formula_test {
namespace {

struct Attempt {
  const char* formula;
  Ids expected;
  const char* table = "Customers";
};

void PrintTo(const Attempt& c, std::ostream* os) { *os << c.formula; }

// An empty set means the hostile text is compared as a plain value and equals no row. Some rows do
// match: in the City list only "Paris" is a stored value, giving customer 6, and "Anna" joined
// with the Evil parameter is exactly the text on the right, giving customer 1. In the last row the
// doubled quote stands for one, so the prefix is it's "q and order 3 matches.
const Attempt kAttempts[] = {
    {"{Customers.Name} = \"x'; DROP TABLE Customers; --\"", {}},
    {"{Customers.Name} = \"' OR '1'='1\"", {}},
    {"{Customers.Name} = 'x'' OR 1=1 --'", {}},
    {"{Customers.Name} = \"x\"\" OR 1=1; DELETE FROM Orders; --\"", {}},
    {"{Customers.Name} = \"Anna' /* comment */ OR '1'='1\"", {}},
    {"{Customers.Name} like \"*' UNION SELECT name FROM sqlite_master --\"", {}},
    {"{Customers.Name} startswith \"'); UPDATE Customers SET Name = 'x'; --\"", {}},
    {"{Customers.City} in [\"Berlin'); DELETE FROM Orders; --\", \"Paris\"]", {6}},
    {"{Customers.Name} = {?Evil}", {}},
    {"{Customers.Name} & {?Evil} = \"Anna'; DROP TABLE Orders; --\"", {1}},
    {"{Orders.Note} = \"a;b--c\"", {4}, "Orders"},
    {"{Orders.Note} startswith 'it''s \"q'", {3}, "Orders"},
};

class Injection : public ::testing::TestWithParam<Attempt> {};

TEST_P(Injection, SelectsOnlyWhatItSaysAndChangesNothing) {
  const Attempt& a = GetParam();
  // A new database for each attempt, so damage done by one could not hide or cause a failure in
  // another.
  SampleDatabase database;
  const QString schemaBefore = database.schemaText();
  SampleSchema schema;
  // Has to come before Compile, which rejects a parameter the schema does not know.
  schema.setParameter(QStringLiteral("Evil"), Type::String, QStringLiteral("'; DROP TABLE Orders; --"));
  rpe::formula::CompileError error;
  const auto formula = Formula::Compile(QString::fromUtf8(a.formula), schema, &error);
  ASSERT_TRUE(formula) << error.message.toStdString();

  // The callback gives bare column names, none of which holds a piece searched for below.
  const auto where = formula->toSql(rpe::formula::SqlDialect::SQLite,
                                    [](const FieldRef& field) { return field.field; });
  ASSERT_TRUE(where);
  for (const char* piece : {"'", ";", "--", "/*", "UNION", "DROP", "DELETE", "UPDATE"})
    EXPECT_FALSE(where->clause.contains(QLatin1String(piece))) << where->clause.toStdString();

  // An optional without a value equals no set, so a formula that failed to translate would fail
  // here even where no rows are expected.
  EXPECT_EQ(database.selectedBySql(*formula, a.table), a.expected);
  EXPECT_EQ(database.selectedRowByRow(*formula, a.table), a.expected);

  // A dropped table would show in the schema text, deleted rows in the counts; 10 and 5 are the
  // rows the sample inserts.
  EXPECT_EQ(database.schemaText(), schemaBefore);
  EXPECT_EQ(database.rowCount(QStringLiteral("Customers")), 10);
  EXPECT_EQ(database.rowCount(QStringLiteral("Orders")), 5);
}

INSTANTIATE_TEST_SUITE_P(Conditions, Injection, ::testing::ValuesIn(kAttempts));

}  // namespace
}  // namespace formula_test
