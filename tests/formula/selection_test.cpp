// Each formula selects the same rows through its WHERE clause on SQLite as
// row by row, and those are the rows it must select.
#include "formula/sample_database.h"
#include "formula/server_sample.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace formula_test {
namespace {

struct Case {
  const char* formula;
  Ids expected;
  const char* table = "Customers";
  bool pushedDown = true;  // whether SQLite gets a WHERE clause for it
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.formula; }

const Ids kAllCustomers = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

const Case kCases[] = {
    // Empty, constant and keyword forms.
    {"", kAllCustomers},
    {"  \r\n ", kAllCustomers},
    {"True", kAllCustomers},
    {"false", {}},
    {"1 + 1 = 2", kAllCustomers},
    {"{Customers.Vip} AND NOT {Customers.City} = \"Paris\"", {1, 4, 9}},
    {"not not {Customers.Vip}", {1, 4, 6, 9}},
    // Strings: case-sensitive, by code point, NULL never equal nor unequal.
    {"{Customers.Name} = \"Anna\"", {1}},
    {"{Customers.Name} = 'anna'", {}},
    {"{Customers.Name} = \"Ärger\"", {3}},
    {"{Customers.Name} = 'O''Brien'", {5}},
    {"{Customers.Name} <> \"Anna\"", {2, 3, 4, 5, 7, 8, 9, 10}},
    {"not ({Customers.Name} = \"Anna\")", {2, 3, 4, 5, 6, 7, 8, 9, 10}},
    {"{Customers.Name} < \"B\"", {1, 8}},
    {"{Customers.City} > \"Paris\"", {2, 5, 7, 10}},
    {"{Customers.Name} in \"A\" to \"B\"", {1}},
    {"{Customers.City} in [\"Berlin\", \"Paris\", \"München\"]", {1, 3, 6}},
    {"{Customers.Name} in []", {}},
    {"not ({Customers.Name} in [])", kAllCustomers},
    // Matching: * and ? are the only wildcards, everything else is literal.
    {"{Customers.Name} like \"A*\"", {1}},
    {"{Customers.Name} like \"?RGER\"", {9}},
    {"{Customers.Name} like \"? smile\"", {10}},
    {"{Customers.Name} like \"x%_[*\"", {7}},
    {"{Customers.Name} like \"*\"", {1, 2, 3, 4, 5, 7, 8, 9, 10}},
    {"not ({Customers.Name} like \"*n*\")", {3, 4, 6, 7, 8, 9, 10}},
    {"{Customers.Name} startswith \"A\"", {1}},
    {"{Customers.Name} startswith \"x%_[*?\"", {7}},
    {"{Customers.Name} & {Customers.City} startswith {Customers.Name}", {1, 2, 3, 5, 7, 8, 9, 10}},
    // Numbers and Currency: real division, NULL for a zero divisor.
    {"{Customers.Credit} in 0 to 200", {2, 4, 7, 8, 9, 10}},
    {"{Customers.Credit} > 2.5E3", {6}},
    {"{Customers.Credit} = -25", {5}},
    {"-{Customers.Credit} > 0", {5}},
    {"{Customers.Visits} / 2 = 2.5", {1}},
    {"{Customers.Visits} / 0 = 1", {}},
    {"not ({Customers.Visits} / 0 = 1)", kAllCustomers},
    {"{Customers.Visits} * 2 + 1 = 11", {1}},
    {"{Customers.Credit} + {Customers.Visits} > 1000", {1, 6}},
    {"not IsNull({Customers.Credit}) and {Customers.Credit} < 1", {4, 5}},
    {"{Orders.Amount} > {Orders.Customer}", {1, 2, 4}, "Orders"},
    // Dates, date-times and times, stored as text; a date is its midnight.
    {"{Customers.Born} = Date(1998, 7, 15)", {4}},
    {"{Customers.Born} in #1998-01-01# to #1999-12-31#", {4, 6, 7, 9}},
    {"{Customers.Born} in [Date(1998, 7, 14), #1998-07-16#]", {6, 7}},
    {"{Customers.Joined} = #1998-07-15 10:30:00#", {1}},
    {"{Customers.Joined} = DateTime(1998, 7, 15, 0, 0, 0)", {2}},
    {"{Customers.Joined} = Date(1998, 7, 15)", {2}},
    {"{Customers.Joined} in #1998-07-15# to #1998-07-16#", {1, 2, 7}},
    {"{Customers.Born} < {Customers.Joined}", {1, 2, 4, 7, 8, 10}},
    {"{Customers.Born} = {Customers.Joined}", {9}},
    {"{Customers.Opens} > Time(10, 30, 0)", {4, 5, 8}},
    {"{Customers.Opens} < #09:00:00#", {1, 6, 9}},
    {"Year({Customers.Born}) = 1998", {4, 6, 7}},
    {"Month({Customers.Joined}) = 7 and Day({Customers.Joined}) = 15", {1, 2}},
    {"{Orders.Shipped} = #1998-07-15#", {1, 5}, "Orders"},
    // Booleans stored as 0 and 1; a condition compared with False.
    {"{Customers.Vip}", {1, 4, 6, 9}},
    {"not {Customers.Vip}", {2, 3, 5, 7, 8, 10}},
    {"{Customers.Vip} = False", {2, 5, 7, 8, 10}},
    {"({Customers.Credit} > 100) = False", {3, 4, 5, 7, 8, 9, 10}},
    // Functions.
    {"IsNull({Customers.City})", {4}},
    {"IsNull({Orders.Note})", {2}, "Orders"},
    {"{Orders.Note} = \"\"", {5}, "Orders"},
    {"Trim({Customers.Name}) = \"padded\"", {8}},
    {"Length({Customers.Name}) = 7", {5, 7, 10}},
    {"Length({Customers.Name}) = 5", {2, 3, 9}},
    {"{Customers.Name} & \"!\" = \"Bob!\"", {4}},
    {"{Customers.Name} + {Customers.City} = \"AnnaBerlin\"", {1}},
    {"UpperCase({Customers.Name}) = \"ÄRGER\"", {3, 9}, "Customers", false},
    {"LowerCase({Customers.City}) = \"münchen\"", {3, 9}, "Customers", false},
    // Of a conjunction the parts that translate go to the database, the
    // whole decides the rows it gives back.
    {"{Customers.Vip} and UpperCase({Customers.Name}) = \"ÄRGER\"", {9}},
    {"{Customers.Vip} and not {Customers.City} = \"Paris\" and UpperCase({Customers.Name}) = \"ÄRGER\"", {9}},
    {"UpperCase({Customers.Name}) = \"ÄRGER\" and ({Customers.Vip} and LowerCase({Customers.City}) = \"münchen\")",
     {9}},
    {"{Customers.Vip} or UpperCase({Customers.Name}) = \"ÄRGER\"", {1, 3, 4, 6, 9}, "Customers", false},
    // Parameters, a missing value among them.
    {"{Customers.Credit} >= {?MinCredit} or {Customers.City} = {?Town}", {1, 2, 6}},
    {"{Customers.Born} >= {?Since}", {4, 5, 6, 9, 10}},
    {"{Customers.Vip} = {?Flag}", {1, 4, 6, 9}},
    {"{Customers.Name} like {?Pattern}", {1}},
    {"{Customers.City} = {?Nothing}", {}},
    {"not ({Customers.City} = {?Nothing})", kAllCustomers},
    {"{Customers.Born} >= {?NoDate}", {}},
    {"not ({Customers.Born} >= {?NoDate})", kAllCustomers},
};

class Selection : public ::testing::TestWithParam<Case> {
 protected:
  static void SetUpTestSuite() { database_ = new SampleDatabase; }
  static void TearDownTestSuite() {
    delete database_;
    database_ = nullptr;
  }
  static SampleDatabase* database_;
};
SampleDatabase* Selection::database_ = nullptr;

TEST_P(Selection, SqlAndRowByRowSelectTheExpectedRows) {
  const Case& c = GetParam();
  SampleSchema schema;
  rpe::formula::CompileError error;
  const auto formula = Formula::Compile(QString::fromUtf8(c.formula), schema, &error);
  ASSERT_TRUE(formula) << error.message.toStdString();
  EXPECT_EQ(database_->selectedRowByRow(*formula, c.table), c.expected);
  const std::optional<Ids> bySql = database_->selectedBySql(*formula, c.table);
  ASSERT_EQ(bySql.has_value(), c.pushedDown);
  if (bySql) {
    EXPECT_EQ(*bySql, c.expected);
  }
}

// Over ODBC less translates, and text matches are checked again; whatever
// is sent must still give exactly the wanted rows.
TEST_P(Selection, OdbcSelectsTheExpectedRowsWhereItTranslates) {
  const Case& c = GetParam();
  SampleSchema schema;
  const auto formula = Formula::Compile(QString::fromUtf8(c.formula), schema, nullptr);
  ASSERT_TRUE(formula);
  const std::optional<Ids> bySql = database_->selectedBySql(*formula, c.table, rpe::formula::SqlDialect::ODBC);
  if (bySql) {
    EXPECT_EQ(*bySql, c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Formulas, Selection, ::testing::ValuesIn(kCases));

// The translated part of a conjunction still lets the database use its index.
TEST_F(Selection, PartOfAConjunctionUsesTheIndex) {
  SampleSchema schema;
  const auto formula =
      Formula::Compile(QStringLiteral("{Orders.Customer} = 2 and LowerCase({Orders.Note}) = \"x\""), schema, nullptr);
  ASSERT_TRUE(formula);
  EXPECT_TRUE(database_->plan(*formula, QStringLiteral("Orders")).contains(QStringLiteral("USING INDEX OrdersByCustomer")))
      << database_->plan(*formula, QStringLiteral("Orders")).toStdString();
}

// The same through psqlODBC and MariaDB's driver, and through QPSQL, on the
// servers that servers_run.sh starts for the test formula_servers.
class ServerSelection : public Selection {
 protected:
  static void SetUpTestSuite() {
    Selection::SetUpTestSuite();
    if (!servers::Started()) return;
    for (const servers::OdbcServer& server : servers::kOdbcServers)
      samples_.push_back(new ServerSample(*database_, server));
    samples_.push_back(new ServerSample(*database_, servers::kOdbcServers[0], ServerSample::Road::QPSQL));
  }
  static void TearDownTestSuite() {
    qDeleteAll(samples_);
    samples_.clear();
    Selection::TearDownTestSuite();
  }
  static QList<ServerSample*> samples_;
};
QList<ServerSample*> ServerSelection::samples_;

TEST_P(ServerSelection, SelectsTheExpectedRowsWhereItTranslates) {
  const Case& c = GetParam();
  SampleSchema schema;
  const auto formula = Formula::Compile(QString::fromUtf8(c.formula), schema, nullptr);
  ASSERT_TRUE(formula);
  for (const ServerSample* sample : samples_) {
    SCOPED_TRACE(sample->name());
    const std::optional<Ids> bySql = sample->selectedBySql(*formula, c.table);
    if (bySql) {
      EXPECT_EQ(*bySql, c.expected);
    }
  }
}

// No cases without the servers, so that the plain run lists none.
std::vector<Case> ServerCases() {
  if (!servers::Started()) return {};
  return {std::begin(kCases), std::end(kCases)};
}
INSTANTIATE_TEST_SUITE_P(Formulas, ServerSelection, ::testing::ValuesIn(ServerCases()));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ServerSelection);

// Values as other drivers give them, or already read by the field's type:
// dates as QDate, date-times as QDateTime (in UTC or not), numbers as text.
TEST(TypedValues, ReadByTheFieldsDeclaredType) {
  const std::map<QString, QVariant> values = {
      {"Name", QStringLiteral("Anna")},
      {"Credit", QStringLiteral("1500.50")},
      {"Vip", true},
      {"Born", QDate(1970, 1, 15)},
      {"Joined", QDateTime(QDate(1998, 7, 15), QTime(10, 30), Qt::UTC)},
      {"Opens", QTime(8, 0)},
      {"City", QVariant(QMetaType::fromType<QString>())},  // NULL
  };
  const auto row = [&values](const FieldRef& field) { return values.at(field.field); };
  const std::pair<const char*, bool> cases[] = {
      {"{Customers.Credit} = 1500.5", true},
      {"{Customers.Born} = #1970-01-15# and {Customers.Joined} = #1998-07-15 10:30:00#", true},
      {"{Customers.Joined} > Date(1998, 7, 15) and {Customers.Opens} = Time(8, 0, 0)", true},
      {"{Customers.Vip} and {Customers.Name} startswith \"An\"", true},
      {"IsNull({Customers.City}) and not ({Customers.City} = \"\")", true},
  };
  SampleSchema schema;
  for (const auto& [text, selected] : cases) {
    const auto formula = Formula::Compile(QString::fromUtf8(text), schema, nullptr);
    ASSERT_TRUE(formula) << text;
    EXPECT_EQ(formula->selects(row), selected) << text;
  }
}

// SQLite's GLOB ends a pattern at U+0000, which would make "*" of this one
// match every name: a text holding it is left to the row-by-row check.
TEST(TextWithNul, IsDecidedRowByRow) {
  SampleDatabase database;
  SampleSchema schema;
  const QString text = QStringLiteral("{Customers.Name} like \"*") + QChar(0) + QStringLiteral("\"");
  const auto formula = Formula::Compile(text, schema, nullptr);
  ASSERT_TRUE(formula);
  EXPECT_EQ(database.selectedRowByRow(*formula, "Customers"), Ids{});
  EXPECT_FALSE(database.selectedBySql(*formula, "Customers"));
}

}  // namespace
}  // namespace formula_test
