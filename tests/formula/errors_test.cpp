// A formula that cannot be compiled says what is wrong and where, without a
// full stop, since only the text before the first one reaches the user.
#include "formula/sample_database.h"

#include <gtest/gtest.h>

namespace formula_test {
namespace {

// The message is the complete text expected, position included. Positions count characters from 1.
struct ErrorCase {
  const char* formula;
  const char* message;
};

// GoogleTest finds this overload by the argument's type and prints the formula for a failed case,
// instead of the bytes of two pointers.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.formula; }

// The position marks the part to blame. In the first row {Orders.Id} fills characters 1 to 11 and
// the second field's brace is character 21. An operator error points at the operator, as in
// {Customers.Name} = 1, where the equals sign is character 18; a wrong argument type points at the
// argument. When the text ends too early the position is one past its last character: 26
// characters give 27. Leading blanks count too, so the last row reports 3.
const ErrorCase kErrors[] = {
    // Unknown names.
    {"{Orders.Id} = 1 and {Orders.Amout} > 5", "Unknown field Amout of table Orders at character 21"},
    {"{Custmers.Name} = \"A\"", "Unknown table Custmers at character 1"},
    {"{?Town} = {?Twn}", "Unknown parameter Twn at character 11"},
    {"Foo({Customers.Name})", "Unknown function Foo at character 1"},
    {"{Customers.Vip} = Tru", "Unknown word Tru at character 19"},
    // Syntax.
    {"{Customers.Name} = \"A\" and", "Expected a value but found end of formula at character 27"},
    {"({Customers.Vip}", "Expected ) but found end of formula at character 17"},
    {"{Customers.Name} = \"A", "Unterminated string at character 20"},
    {"{Customers.Name} = \"A\" \"B\"", "Unexpected string at character 24"},
    {"{Customers.Name = \"A\"", "Unterminated field reference at character 1"},
    {"{Customers.Name}} = \"A\"", "Closing brace without an opening one at character 17"},
    {"{Customers} = 1", "Field reference without table and field name at character 1"},
    {"{Customers.Name.First} = \"A\"", "More than one full stop in a field reference at character 1"},
    {"{Customers.Credit} = 12.5.3", "Misplaced full stop at character 26"},
    {"{Customers.Name} ; DROP TABLE Customers", "Invalid character ; at character 18"},
    {"{Customers.Credit} in 1 2", "Expected to or [ after in but found number at character 25"},
    {"{Customers.Born} = Date(1998, 7)", "Expected , but found ) at character 32"},
    {"{Customers.Born} = Date(1998, 7.5, 1)", "Expected whole numbers as in Date(1998, 7, 15) at character 31"},
    {"{Customers.Born} = Date(1998, 2, 30)", "No such date at character 20"},
    {"{Customers.Born} = #1998-7-15#",
     "Invalid date literal, write #YYYY-MM-DD#, #YYYY-MM-DD HH:MM:SS# or #HH:MM:SS# at character 20"},
    {"Length({Customers.Name}, 2) = 1", "Function Length takes one argument at character 24"},
    // Types.
    {"{Customers.Name} = 1", "Cannot compare String with Number at character 18"},
    {"{Customers.Born} = {Customers.Opens}", "Cannot compare Date with Time at character 18"},
    {"{Customers.Credit} in [\"a\", 2]", "Cannot compare Currency with String at character 24"},
    {"{Customers.Credit} + \"x\" > 1",
     "Operator + needs two Numbers or two Strings, found Currency and String at character 20"},
    {"{Customers.Name} - \"x\" = \"y\"", "Operator - needs Number operands, found String at character 18"},
    {"{Customers.Name} & 1 = \"y\"", "Operator & needs String operands, found Number at character 18"},
    {"{Customers.Vip} and 1", "Operator and needs Boolean operands, found Number at character 17"},
    {"not \"x\"", "Operator not needs Boolean operands, found String at character 1"},
    {"{Customers.Name} like 1", "Operator like needs String operands, found Number at character 18"},
    {"{Customers.Vip} < True", "Booleans can only be compared with = and <> at character 17"},
    {"Year({Customers.Name}) = 1", "Function Year needs a Date or DateTime, found String at character 6"},
    {"{Customers.Credit}", "The formula must give a Boolean, not a Currency at character 1"},
    {"  {Customers.Name} & \"x\"", "The formula must give a Boolean, not a String at character 3"},
};

class CompileErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(CompileErrors, NameWhatAndWhereWithoutFullStop) {
  const ErrorCase& c = GetParam();
  // Unknown names are judged against this schema, so a misspelt name in the table must not be one
  // that it declares.
  SampleSchema schema;
  rpe::formula::CompileError error;
  // No formula may come back, and the error must be filled in for the checks that follow.
  EXPECT_FALSE(Formula::Compile(QString::fromUtf8(c.formula), schema, &error));
  EXPECT_EQ(error.message.toStdString(), c.message);
  // Ties the number in the text to the separate position field: for the first row both must say
  // 21. Comparing the message alone would not notice a wrong field.
  const QString where = QStringLiteral(" at character %1").arg(error.position);
  EXPECT_TRUE(error.message.endsWith(where)) << error.position;
  // Already implied for the present rows by the comparison above, but it also catches a new row
  // whose expected text contains a full stop. Messages about that character therefore spell it out
  // in words.
  EXPECT_FALSE(error.message.contains(u'.'));
}

// The cases are numbered by their place in the array, so a row inserted in the middle renumbers
// the tests after it.
INSTANTIATE_TEST_SUITE_P(Formulas, CompileErrors, ::testing::ValuesIn(kErrors));

}  // namespace
}  // namespace formula_test
