// Parameter fields: the listing, positions, and how each value text is read
// at execution by the type of its field.
#include <gtest/gtest.h>

#include "fake_engine_fixture.h"

namespace {

using component::TRpe;

class ParamFieldsTest : public FakeEngineTest {};

// One field as the fake describes it, with the text and type its item should have after the
// listing. The current value is left out, so the text comes from the default.
struct ListedCase {
  const char* field;  // the fake's field, "name|type|default|current"
  const char* value;  // the item's value after the listing
  component::TRpParamFieldType type;
};

void PrintTo(const ListedCase& c, std::ostream* out) { *out << '"' << c.field << '"'; }

class ListedValueTest : public ParamFieldsTest, public testing::WithParamInterface<ListedCase> {};

// After the listing the first item is the current one, so Value() and ParamType() can be read
// without an index.
TEST_P(ListedValueTest, ItemValueIsTheTextOfTheDefault) {
  SetEnv("FAKE_RPE_PARAMS", GetParam().field);
  auto rpe = MakeComponentWithJob();
  ASSERT_EQ(rpe->ParamFields().Count(), 1);
  EXPECT_EQ(rpe->ParamFields().ItemIndex(), 0);
  EXPECT_EQ(rpe->ParamFields().Value(), GetParam().value);
  EXPECT_EQ(rpe->ParamFields().ParamType(), GetParam().type);
}

// Numbers and currency are shown with two decimals, so -1234.567 becomes -1234.57. Dates and times
// are not padded: 9 5 0 becomes 9:5:0. The date 0 1 1 and the date-time of year -4713 are shown as
// 1,1,1 and 1,1,1 1:1:1, texts that ValueTextTest reads back as year -4713.
INSTANTIATE_TEST_SUITE_P(
    Types, ListedValueTest,
    testing::Values(ListedCase{"P|0|5", "5.00", component::pfNumber},
                    ListedCase{"P|0|-1234.567", "-1234.57", component::pfNumber},
                    ListedCase{"P|1|19.9", "19.90", component::pfCurrency},
                    ListedCase{"P|2|1", "True", component::pfBoolean},
                    ListedCase{"P|2|0", "False", component::pfBoolean},
                    ListedCase{"P|3|1998 7 5", "1998,7,5", component::pfDate},
                    ListedCase{"P|3|0 1 1", "1,1,1", component::pfDate},
                    ListedCase{"P|5|1998 7 5 9 5 0", "1998,7,5 9:5:0", component::pfDateTime},
                    ListedCase{"P|5|-4713 1 1 0 0 0", "1,1,1 1:1:1", component::pfDateTime},
                    ListedCase{"P|6|10 30 5", "10:30:5", component::pfTime},
                    ListedCase{"P|6|0 30 0", "0:30:0", component::pfTime},
                    ListedCase{"P|4|north", "north", component::pfString},
                    ListedCase{"P|4|", "", component::pfString}));

// The fifth and sixth parts of a field are its report name and its prompt. Indexing moves the
// list's current item, so item 0 is read before [1] is used; the last ReportName() then belongs to
// Count, which has none.
TEST_F(ParamFieldsTest, ListsNamesPromptsAndReportNames) {
  SetEnv("FAKE_RPE_PARAMS", "Region|4|north||Sub1|Which region?;Count|0|5|||How many?");
  auto rpe = MakeComponentWithJob();
  ASSERT_EQ(rpe->ParamFields().Count(), 2);
  const component::TRpeParamFields& fields = rpe->ParamFields()[0];
  EXPECT_EQ(fields.Name(), "Region");
  EXPECT_EQ(fields.ReportName(), "Sub1");
  EXPECT_EQ(fields.Prompt(), "Which region?");
  EXPECT_EQ(rpe->ParamFields()[1].Name(), "Count");
  EXPECT_EQ(rpe->ParamFields().ReportName(), "");
}

// The index 2 is just past the two items. The refused SetValue must not reach a neighbouring item,
// which the values "b" and "a" confirm afterwards.
TEST_F(ParamFieldsTest, APositionOutsideTheListIsError116WithTheIndex) {
  SetEnv("FAKE_RPE_PARAMS", "A|4|a;B|4|b");
  auto rpe = MakeComponentWithJob();
  for (const int index : {2, 3, -1}) {
    const auto error = ErrorOf([&] { rpe->ParamFields()[index].SetValue("lost"); });
    ASSERT_TRUE(error) << index;
    EXPECT_EQ(error->number, 116);
    EXPECT_EQ(error->text, "Subscript out of range\nParamFields[" + std::to_string(index) + "]");
  }
  EXPECT_EQ(rpe->ParamFields()[1].Value(), "b");
  EXPECT_EQ(rpe->ParamFields()[0].Value(), "a");

  unsetenv("FAKE_RPE_PARAMS");
  // A second listing replaces the first instead of adding to it. With the list empty, even index 0
  // is out of range.
  EXPECT_TRUE(rpe->ParamFields().Retrieve());
  EXPECT_EQ(rpe->ParamFields().Count(), 0);
  const auto error = ErrorOf([&] { rpe->ParamFields()[0]; });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text, "Subscript out of range\nParamFields[0]");
}

// When the error is ignored nothing is thrown and the chained SetValue still runs. The item index
// is then -1, which makes it store nothing; a valid index afterwards works as usual.
TEST_F(ParamFieldsTest, AnIgnoredPositionErrorStoresTheValueNowhere) {
  SetEnv("FAKE_RPE_PARAMS", "A|4|a");
  ignoreErrors_ = true;
  auto rpe = MakeComponentWithJob();
  rpe->ParamFields()[5].SetValue("lost");
  EXPECT_EQ(rpe->ParamFields().ItemIndex(), -1);
  EXPECT_EQ(rpe->ParamFields()[0].Value(), "a");
}

// Goes through the checks in the order they apply: no name, no file, a folder in place of a file,
// and at last an existing file that the engine fails to open. The first two are the component's
// own errors, while the last carries the engine's number and its text up to the full stop.
TEST_F(ParamFieldsTest, ListingErrors) {
  auto rpe = MakeComponent();
  auto error = ErrorOf([&] { rpe->ParamFields().Retrieve(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 112);
  EXPECT_EQ(error->text, "No ReportName assigned");

  rpe->SetReportName(dir_.filePath("nowhere.rpt").toStdString());
  error = ErrorOf([&] { rpe->ParamFields().Retrieve(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 114);
  EXPECT_EQ(error->text, "Report not found");
  // A folder is no report file either.
  rpe->SetReportName(dir_.path().toStdString());
  error = ErrorOf([&] { rpe->ParamFields().Retrieve(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 114);

  rpe->SetReportName(reportFile_);
  SetEnv("FAKE_RPE_FAIL", "RpeOpenPrintJob:503:Report file damaged. Offset 12");
  error = ErrorOf([&] { rpe->ParamFields().Retrieve(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 503);
  EXPECT_EQ(error->text, "Report file damaged\nMethod: OpenPrintJob");
}

// An entry point that fails during the listing and the line that should name it. The same engine
// call reports "<Retrieve>" here and "<Send>" when it fails in Execute.
struct ListingFailure {
  const char* entryPoint;
  const char* context;
};

void PrintTo(const ListingFailure& c, std::ostream* out) { *out << c.entryPoint; }

class ListingFailureTest : public ParamFieldsTest, public testing::WithParamInterface<ListingFailure> {};

// The field has both a default and a current value, so the calls that read either are reached. The
// failure is set before the first listing, which is why the test uses MakeComponent:
// MakeComponentWithJob expects its own listing to succeed.
TEST_P(ListingFailureTest, NamesTheFailingEngineCall) {
  SetEnv("FAKE_RPE_PARAMS", "A|0|5|5");
  SetEnv("FAKE_RPE_FAIL", std::string(GetParam().entryPoint) + ":509:Field unreadable. More");
  auto rpe = MakeComponent();
  rpe->SetReportName(reportFile_);
  const auto error = ErrorOf([&] { rpe->ParamFields().Retrieve(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 509);
  EXPECT_EQ(error->text, std::string("Field unreadable\n") + GetParam().context);
}

INSTANTIATE_TEST_SUITE_P(
    Calls, ListingFailureTest,
    testing::Values(
        ListingFailure{"RpeGetNParameterFields", "<Retrieve> ParamFields <RpeGetNParameterFields>"},
        ListingFailure{"RpeGetNthParameterField", "<Retrieve> ParamFields[0] <RpeGetNthParameterField>"},
        ListingFailure{"RpeConvertPFInfoToVInfo",
                       "<Retrieve> ParamFields[0] <RpeConvertPFInfoToVInfo - DefaultValue>"},
        ListingFailure{"RpeGetNParameterDefaultValues",
                       "<Retrieve> ParamFields[0] <RpeGetNParameterDefaultValues>"},
        ListingFailure{"RpeGetNthParameterCurrentValue",
                       "<Retrieve> ParamFields[0] <RpeGetNthParameterCurrentValue>"}));

// The third field repeats both the name and the empty report name of the first, while the second A
// belongs to Sub1. The error gives the field's name only.
TEST_F(ParamFieldsTest, TwoFieldsOfOneNameAndReportAreError118) {
  SetEnv("FAKE_RPE_PARAMS", "A|4|x;A|4|y||Sub1;A|4|z");
  auto rpe = MakeComponent();
  rpe->SetReportName(reportFile_);
  const auto error = ErrorOf([&] { rpe->ParamFields().Retrieve(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 118);
  EXPECT_EQ(error->text, "Item already exists\nParamFields <A>");
}

// Execute compares its items with the fields the engine has at that time. In the first pass A has
// been replaced by B since the listing; in the second the field is still there, but its name is
// blank and is refused all the same. The error ends with the item's name as it stands, blanks
// included.
TEST_F(ParamFieldsTest, AnItemWhoseFieldIsGoneOrBlankIsError290) {
  for (const char* name : {"A", "  "}) {
    SetEnv("FAKE_RPE_PARAMS", std::string(name) + "|4|x");
    auto rpe = MakeComponentWithJob();
    SetEnv("FAKE_RPE_PARAMS", name == std::string("A") ? "B|4|x" : "  |4|x");
    const auto error = ErrorOf([&] { rpe->Execute(); });
    ASSERT_TRUE(error) << name;
    EXPECT_EQ(error->number, 290);
    EXPECT_EQ(error->text, std::string("Invalid Parameter Name\n<Send> ParamFields[0] = ") + name);
  }
}

// One text for a field of the given type. With an error number set, the coded text stays empty and
// is not looked at.
struct ValueCase {
  component::TRpParamFieldType type;
  std::string text;
  int error;          // 0: read
  std::string coded;  // what reaches the engine, in the fake's coding
};

// Cuts the text to 24 characters so that the cases with 254 and 256 letters do not flood the test
// output.
void PrintTo(const ValueCase& c, std::ostream* out) {
  *out << "type " << static_cast<int>(c.type) << " \"" << c.text.substr(0, 24) << '"';
}

class ValueTextTest : public ParamFieldsTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTextTest, IsReadByTheFieldsType) {
  const ValueCase& c = GetParam();
  // A field without default or current value: the item's value is always sent.
  SetEnv("FAKE_RPE_PARAMS", "P|" + std::to_string(static_cast<int>(c.type)) + "||");
  auto rpe = MakeComponentWithJob();
  rpe->ParamFields()[0].SetValue(c.text);
  rpe->SetOutput(component::toPrinter);
  const auto error = ErrorOf([&] { rpe->Execute(); });
  if (c.error) {
    ASSERT_TRUE(error) << "read: " << c.text;
    EXPECT_EQ(error->number, c.error);
    // Only the end is compared, because the first line of the text differs with the type of the
    // field.
    EXPECT_TRUE(error->text.ends_with("\n<Send> ParamFields[0] <StrToValueInfo>")) << error->text;
    EXPECT_FALSE(WasCalled("RpeSetNthParameterField"));
    EXPECT_FALSE(WasCalled("RpeStartPrintJob"));
  } else {
    // The message is evaluated only when the check fails, and then error holds a value, so reading
    // its text is allowed.
    EXPECT_FALSE(error) << error->text;
    EXPECT_EQ(CallsOf("RpeSetNthParameterField"), std::vector<std::string>{"1 0 P set=1 current=" + c.coded});
  }
}

using component::pfBoolean;
using component::pfCurrency;
using component::pfDate;
using component::pfDateTime;
using component::pfNumber;
using component::pfString;
using component::pfTime;

// Numbers may start with blanks but not end with them; too large a number is refused, too small a
// one becomes 0 and keeps its sign. Boolean texts are not refused: "maybe" reads as false. Dates
// are not checked against the calendar, so 1998,13,40 passes, while 40000 is refused. A time needs
// its seconds, and a fraction after them is dropped, but "10:30:.5" gives 5 seconds. A date-time
// needs both parts with blanks between them. A string of 254 characters is accepted, one of 256
// refused.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValueTextTest,
    testing::Values(
        ValueCase{pfNumber, "12.5", 0, "12.5"}, ValueCase{pfNumber, "  -3", 0, "-3"},
        ValueCase{pfNumber, "+.5", 0, "0.5"}, ValueCase{pfNumber, "2.5E3", 0, "2500"},
        ValueCase{pfNumber, "1e-2", 0, "0.01"}, ValueCase{pfNumber, ".", 0, "0"},
        ValueCase{pfNumber, "3,5", 292, ""}, ValueCase{pfNumber, "12.5 ", 292, ""},
        ValueCase{pfNumber, "-", 292, ""}, ValueCase{pfNumber, "1e", 292, ""},
        ValueCase{pfNumber, "1 000", 292, ""}, ValueCase{pfNumber, "1e999", 292, ""},
        ValueCase{pfNumber, "1e-400", 0, "0"}, ValueCase{pfNumber, "-1e-400", 0, "-0"},
        ValueCase{pfCurrency, "19.99", 0, "19.99"}, ValueCase{pfCurrency, "$19.99", 293, ""},
        ValueCase{pfBoolean, "true", 0, "1"}, ValueCase{pfBoolean, "Yes", 0, "1"},
        ValueCase{pfBoolean, "1", 0, "1"}, ValueCase{pfBoolean, " \ty", 0, "1"},
        ValueCase{pfBoolean, "False", 0, "0"}, ValueCase{pfBoolean, "no", 0, "0"},
        ValueCase{pfBoolean, "0", 0, "0"}, ValueCase{pfBoolean, "maybe", 0, "0"},
        ValueCase{pfBoolean, "   ", 0, "0"}, ValueCase{pfDate, "1998,7,15", 0, "1998 7 15"},
        ValueCase{pfDate, "1998,07,15", 0, "1998 7 15"}, ValueCase{pfDate, "98,7,15", 0, "98 7 15"},
        ValueCase{pfDate, "1998,13,40", 0, "1998 13 40"},
        ValueCase{pfDate, "1998,7,15 10:30:00", 0, "1998 7 15"},
        ValueCase{pfDate, "1998,7, 15", 0, "1998 7 15"}, ValueCase{pfDate, "1,1,1", 0, "-4713 1 1"},
        ValueCase{pfDate, "15.07.1998", 296, ""}, ValueCase{pfDate, "1998,7", 296, ""},
        ValueCase{pfDate, "1998,,15", 296, ""}, ValueCase{pfDate, "1998,7,40000", 296, ""},
        ValueCase{pfDateTime, "1998,7,15 10:30:00", 0, "1998 7 15 10 30 0"},
        ValueCase{pfDateTime, "1998,7,15    10:30:00", 0, "1998 7 15 10 30 0"},
        ValueCase{pfDateTime, "1998,7,15 10:30:00.75", 0, "1998 7 15 10 30 0"},
        ValueCase{pfDateTime, "1998,7, 05 10:30:00", 0, "1998 7 5 10 30 0"},
        ValueCase{pfDateTime, "1,1,1 1:1:1", 0, "-4713 1 1 0 0 0"},
        ValueCase{pfDateTime, "1998,7,15T10:30:00", 298, ""},
        ValueCase{pfDateTime, "1998,7,15 10:30", 298, ""},
        ValueCase{pfDateTime, "1998,7, 5 10:30:00", 298, ""}, ValueCase{pfDateTime, "1998,7,15", 298, ""},
        ValueCase{pfTime, "10:30:00", 0, "10 30 0"}, ValueCase{pfTime, "10:30:00.75", 0, "10 30 0"},
        ValueCase{pfTime, "10:30:.5", 0, "10 30 5"}, ValueCase{pfTime, "10:30", 299, ""},
        ValueCase{pfTime, "10.30.00", 299, ""}, ValueCase{pfString, "north", 0, "north"},
        ValueCase{pfString, std::string(254, 'n'), 0, std::string(254, 'n')},
        ValueCase{pfString, std::string(256, 'n'), 297, ""}));

// The faulty value sits in the second item, so the error must carry index 1. The refused text
// itself is not part of the message.
TEST_F(ParamFieldsTest, RefusedNumberNamesTheTextAndTheItem) {
  SetEnv("FAKE_RPE_PARAMS", "A|4|a;P|0|5");
  auto rpe = MakeComponentWithJob();
  rpe->ParamFields()[1].SetValue("3,5");
  const auto error = ErrorOf([&] { rpe->Execute(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 292);
  EXPECT_EQ(error->text, "Invalid Number Value\n<Send> ParamFields[1] <StrToValueInfo>");
}

// The comparison is between texts, not numbers. The current value 5 is shown as "5.00", so giving
// "5.00" sends nothing, while "5" is the same number but another text and is sent.
TEST_F(ParamFieldsTest, AValueEqualToTheCurrentValuesTextIsNotSentAgain) {
  SetEnv("FAKE_RPE_PARAMS", "P|0|5|5");
  auto rpe = MakeComponentWithJob();
  rpe->ParamFields()[0].SetValue("5.00");
  rpe->SetOutput(component::toPrinter);
  EXPECT_TRUE(rpe->Execute());
  EXPECT_FALSE(WasCalled("RpeSetNthParameterField"));
  EXPECT_FALSE(WasCalled("RpeClearParameterCurrentValuesAndRanges"));

  // Leaves only the second Execute in the log, so that the exact list below counts its send alone.
  ClearCalls();
  rpe->ParamFields()[0].SetValue("5");
  EXPECT_TRUE(rpe->Execute());
  EXPECT_EQ(CallsOf("RpeSetNthParameterField"), std::vector<std::string>{"1 0 P set=1 current=5"});
}

// An untouched field sends its full default, whatever its shown text says: R shows 0.07 but sends
// 0.075. S has the same default and is given the text "0.07", equal to what the listing shows, and
// sends 0.07. So a given value has to be told apart from an untouched one even when both texts are
// equal.
TEST_F(ParamFieldsTest, FieldsWithoutValueRunWithTheirDefaultAsCurrentValue) {
  SetEnv("FAKE_RPE_PARAMS", "P|3|1998 7 15;Q|4|north;R|0|0.075;S|0|0.075");
  auto rpe = MakeComponentWithJob();
  // The default itself, not its two-decimal text, unless a value is given.
  EXPECT_EQ(rpe->ParamFields()[2].Value(), "0.07");
  rpe->ParamFields()[3].SetValue("0.07");
  rpe->SetOutput(component::toPrinter);
  EXPECT_TRUE(rpe->Execute());
  EXPECT_EQ(CallsOf("RpeSetNthParameterField"),
            (std::vector<std::string>{"1 0 P set=1 current=1998 7 15", "1 1 Q set=1 current=north",
                                      "1 2 R set=1 current=0.075", "1 3 S set=1 current=0.07"}));
  // The prompting dialog is forbidden, so the engine asks the user nothing.
  EXPECT_EQ(CallsOf("RpeSetAllowPromptDialog"), std::vector<std::string>{"1 0"});
}

// The old current value 6 must not remain beside the new one, so the engine's list is cleared
// before 7 is added. Clearing after the addition would remove the new value again.
TEST_F(ParamFieldsTest, TheGivenValueBecomesTheEnginesListOfCurrentValues) {
  SetEnv("FAKE_RPE_PARAMS", "P|0|5|6");
  auto rpe = MakeComponentWithJob();
  rpe->ParamFields()[0].SetValue("7");
  rpe->SetOutput(component::toPrinter);
  EXPECT_TRUE(rpe->Execute());
  EXPECT_EQ(CallNamesAmong({"RpeSetNthParameterField", "RpeClearParameterCurrentValuesAndRanges",
                            "RpeAddParameterCurrentValue"}),
            (std::vector<std::string>{"RpeSetNthParameterField", "RpeClearParameterCurrentValuesAndRanges",
                                      "RpeAddParameterCurrentValue"}));
  EXPECT_EQ(CallsOf("RpeAddParameterCurrentValue"), std::vector<std::string>{"1 P  7"});
  // The engine's defaults match the listing: left alone.
  EXPECT_FALSE(WasCalled("RpeDeleteNthParameterDefaultValue"));
  EXPECT_FALSE(WasCalled("RpeAddParameterDefaultValue"));
}

// A real change of report drops whatever was set for the old one: the job, the parameter list, the
// log-on and the formula. Settings meant to survive have to be given again after SetReportName.
TEST_F(ParamFieldsTest, AnotherReportNameClosesTheJobAndClearsTheReportsSettings) {
  SetEnv("FAKE_RPE_PARAMS", "A|4|a");
  auto rpe = MakeComponentWithJob();
  rpe->Connect().SetPassword("secret");
  rpe->Selection().Formula().push_back("{a} = 1");

  // Letters a-z compare without case: the same report.
  rpe->SetReportName(QString::fromStdString(reportFile_).toUpper().toStdString());
  EXPECT_FALSE(WasCalled("RpeClosePrintJob"));
  // The first spelling is kept; the upper-case name is not taken over.
  EXPECT_EQ(rpe->ReportName(), reportFile_);

  const std::string other = dir_.filePath("other.rpt").toStdString();
  // This file is never created. Assigning a name does not look for the file; that check comes only
  // with the listing or Execute.
  rpe->SetReportName(other);
  // The log still holds all calls since the start of the test, so a single close means that the
  // upper-case name caused none.
  EXPECT_EQ(CallsOf("RpeClosePrintJob"), std::vector<std::string>{"1"});
  EXPECT_EQ(rpe->ReportName(), other);
  EXPECT_EQ(rpe->ParamFields().Count(), 0);
  EXPECT_EQ(rpe->Connect().Password(), "");
  EXPECT_TRUE(rpe->Selection().Formula().empty());
}

}  // namespace
