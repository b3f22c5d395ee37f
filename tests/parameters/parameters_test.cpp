// Parameter values by position, Parm1 to ParmN, as the real Report takes
// them from its command line: shown in the report, used in its selection,
// and refused with the component's and the engine's errors.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "mainroad/html_table.h"
#include "mainroad/report_files.h"
#include "process/run_report.h"

namespace {

// Each thing from 2 to 8 fails exactly one condition of the selection below
// when every parameter is given as in kAllValues; the 9th has a name that
// reads like SQL.
const char kThingsSql[] = R"sql(
CREATE TABLE things (id INTEGER PRIMARY KEY, name TEXT, qty INTEGER, price REAL, active INTEGER,
                     day TEXT, stamp TEXT, at TEXT);
INSERT INTO things VALUES
  (1, 'Bar',     5, 20.0,  1, '2024-03-01', '2024-03-01 09:00:00', '09:00:00'),
  (2, 'Bolt',    1, 20.0,  1, '2024-03-01', '2024-03-01 09:00:00', '09:00:00'),
  (3, 'Bracket', 5, 10.49, 1, '2024-03-01', '2024-03-01 09:00:00', '09:00:00'),
  (4, 'Buckle',  5, 20.0,  0, '2024-03-01', '2024-03-01 09:00:00', '09:00:00'),
  (5, 'Bell',    5, 20.0,  1, '2024-02-29', '2024-03-01 09:00:00', '09:00:00'),
  (6, 'Cog',     5, 20.0,  1, '2024-03-01', '2024-03-01 09:00:00', '09:00:00'),
  (7, 'Beam',    5, 20.0,  1, '2024-03-01', '2025-01-01 00:00:00', '09:00:00'),
  (8, 'Brace',   5, 20.0,  1, '2024-03-01', '2024-03-01 09:00:00', '07:59:59'),
  (9, 'B'' OR ''1''=''1 kit', 0, 20.0, 0, '2024-03-01', '2024-03-01 09:00:00', '09:00:00');
)sql";

// Seven parameter fields, one of each type, in the title and the headings.
const char kThingsReport[] = R"json({
  "title": "Things from {?From} until {?Until}",
  "dataSource": { "driver": "QSQLITE", "server": "things.db" },
  "tables": [ { "name": "things", "alias": "t" } ],
  "fields": [
    { "field": "t.id", "heading": "No", "type": "number" },
    { "field": "t.name", "heading": "Name {?Prefix}", "type": "string" },
    { "field": "t.qty", "heading": "Qty {?MinQty}", "type": "number" },
    { "field": "t.price", "heading": "Price {?MinPrice}", "type": "currency" },
    { "field": "t.active", "heading": "Active {?Active}", "type": "boolean" },
    { "field": "t.day", "heading": "Day", "type": "date" },
    { "field": "t.stamp", "heading": "Stamp", "type": "datetime" },
    { "field": "t.at", "heading": "At {?After}", "type": "time" }
  ],
  "sort": [ { "field": "t.id" } ],
  "selectionFormula": "{t.qty} >= {?MinQty} and {t.price} >= {?MinPrice} and {t.active} = {?Active} and {t.day} >= {?From} and {t.name} startswith {?Prefix} and {t.stamp} <= {?Until} and {t.at} >= {?After}",
  "parameters": [
    { "name": "MinQty", "type": "number", "default": 0 },
    { "name": "MinPrice", "type": "currency", "default": 0 },
    { "name": "Active", "type": "boolean", "default": true },
    { "name": "From", "type": "date", "default": "2000-01-01" },
    { "name": "Prefix", "type": "string", "default": "" },
    { "name": "Until", "type": "datetime", "default": "2099-12-31 23:59:59" },
    { "name": "After", "type": "time", "default": "00:00:00" }
  ]
})json";

// Values are matched to the report's "parameters" by position: Parm1 is MinQty, Parm7 is After.
// With them thing 2 fails on quantity 1, 3 on price 10.49, 4 on being inactive, 5 on its day, 6 on
// its first letter, 7 on its stamp, 8 on 07:59:59 and 9 on quantity and being inactive, which
// leaves thing 1. The case tables below copy this list during static initialisation, which follows
// the order of definition, so it has to stay above them.
const QStringList kAllValues{"Parm1[2]",        "Parm2[10.5]", "Parm3[yes]",
                             "Parm4[2024,3,1]", "Parm5[B]",    "Parm6[2024,12,31 23:59:59]",
                             "Parm7[08:00:00]"};

// Puts the database beside the report file, because the report names it by the relative name
// things.db. Each test has its own folder.
class Parameters : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(fixture::MakeSqliteDatabase(dir_.filePath("things.db"), kThingsSql));
    ASSERT_TRUE(fixture::WriteFile(dir_.filePath("things.json"), kThingsReport));
  }

  QString outFile() const { return dir_.filePath("out.html"); }

  ReportRun run(const QStringList& values) const {
    // Fixed arguments first, then the values as given; none is added or reordered, so a gap in the
    // numbering reaches the Report too.
    return RunReport(QStringList{"Report[" + dir_.filePath("things.json") + "]", "Output[toHTML]",
                                 "FileName[" + outFile() + "]"} +
                     values);
  }

  QTemporaryDir dir_;
};

// What the report shows for a set of values: the title, the headings and
// the numbers of the rows selected.
struct ShownCase {
  const char* name;
  QStringList values;
  const char* title;
  QStringList headings;
  // The ids of the selected things, as text and in order.
  QStringList rows;
};
void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.name; }

// Values not given fall back to the defaults, which leave out only the inactive things 4 and 9. In
// GapEndsTheSeries Parm2 is missing, so Parm3[False] is ignored and Active stays True.
// FalseAndPlainForms has a leading blank, an exponent and a date with a time, of which only the
// date is kept; a minimum of 2.5 and Active False leave thing 4. In QuotesInAStringAreText the
// prefix matches only the name of thing 9; pasted into the SQL as it stands, its quotes would
// change the condition.
const ShownCase kShownCases[] = {
    {"AllGiven", kAllValues, "Things from 2024-03-01 until 2024-12-31 23:59:59",
     {"No", "Name B", "Qty 2", "Price 10.50", "Active True", "Day", "Stamp", "At 08:00:00"}, {"1"}},
    {"NoneGiven", {}, "Things from 2000-01-01 until 2099-12-31 23:59:59",
     {"No", "Name ", "Qty 0", "Price 0.00", "Active True", "Day", "Stamp", "At 00:00:00"}, {"1", "2", "3", "5", "6", "7", "8"}},
    {"FewerThanFields", {"Parm1[2]", "Parm2[10.5]"}, "Things from 2000-01-01 until 2099-12-31 23:59:59",
     {"No", "Name ", "Qty 2", "Price 10.50", "Active True", "Day", "Stamp", "At 00:00:00"}, {"1", "5", "6", "7", "8"}},
    {"GapEndsTheSeries", {"Parm1[2]", "Parm3[False]"}, "Things from 2000-01-01 until 2099-12-31 23:59:59",
     {"No", "Name ", "Qty 2", "Price 0.00", "Active True", "Day", "Stamp", "At 00:00:00"}, {"1", "3", "5", "6", "7", "8"}},
    {"FalseAndPlainForms", {"Parm1[ 2.5E0]", "Parm2[.5]", "Parm3[0]", "Parm4[2024,03,01 12:00:00]"},
     "Things from 2024-03-01 until 2099-12-31 23:59:59",
     {"No", "Name ", "Qty 2.5", "Price 0.50", "Active False", "Day", "Stamp", "At 00:00:00"}, {"4"}},
    {"QuotesInAStringAreText", {"Parm1[0]", "Parm2[0]", "Parm3[n]", "Parm4[2000,1,1]", "Parm5[B' OR '1'='1]"},
     "Things from 2000-01-01 until 2099-12-31 23:59:59",
     {"No", "Name B' OR '1'='1", "Qty 0", "Price 0.00", "Active False", "Day", "Stamp", "At 00:00:00"}, {"9"}},
};

class ShownValues : public Parameters, public testing::WithParamInterface<ShownCase> {};

TEST_P(ShownValues, AppearInTheReportAndSelectTheRows) {
  const ShownCase& c = GetParam();
  const ReportRun result = run(c.values);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.out.isEmpty());
  // The exit code is 0 for refused values too, so the error text decides. The test stops here,
  // because without a successful run there is no result to read.
  ASSERT_FALSE(result.err.contains("Fehler")) << result.err.toStdString();

  const QString html = QString::fromUtf8(fixture::ReadFile(outFile()));
  EXPECT_EQ(HtmlTitle(html), c.title);
  const HtmlTable table = ReadMainTable(html);
  EXPECT_EQ(table.headings, c.headings);
  QStringList numbers;
  // value(0) gives an empty string for a row without cells, where operator[] would be out of
  // range. The comparison below also covers the order, which comes from the sort on t.id.
  for (const QStringList& row : table.rows) numbers << row.value(0);
  EXPECT_EQ(numbers, c.rows);
}

INSTANTIATE_TEST_SUITE_P(Values, ShownValues, testing::ValuesIn(kShownCases),
                         [](const testing::TestParamInfo<ShownCase>& info) { return std::string(info.param.name); });

// Values that stop the run before anything is output, with the dialog's
// text; positions are counted from 0 there.
struct RefusedCase {
  const char* name;
  QStringList values;
  // Holds the message and its context line, where the index is one less than in the argument:
  // Parm4 is ParamFields[3].
  const char* message;
};
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// Each faulty value is preceded by valid ones for the earlier fields, as a gap would end the
// series before it is reached. Seven fields have indexes 0 to 6, so Parm8 meets ParamFields[7]. A
// trailing blank in a number is refused although a leading one is accepted in kShownCases. The
// last case keeps Parm1 to Parm6 of kAllValues and replaces only Parm7.
const RefusedCase kRefusedCases[] = {
    {"ValueAfterTheLastField", kAllValues + QStringList{"Parm8[1]"}, "Subscript out of range\nParamFields[7]"},
    {"NumberWithComma", {"Parm1[3,5]"}, "Invalid Number Value\n<Send> ParamFields[0] <StrToValueInfo>"},
    {"NumberWithTrailingBlank", {"Parm1[3 ]"}, "Invalid Number Value\n<Send> ParamFields[0] <StrToValueInfo>"},
    {"CurrencyWithSign", {"Parm1[1]", "Parm2[$12]"},
     "Invalid Currency Value\n<Send> ParamFields[1] <StrToValueInfo>"},
    {"DateWithFullStops", {"Parm1[1]", "Parm2[1]", "Parm3[T]", "Parm4[15.07.1998]"},
     "Invalid Date Value (Proper format: YYYY,MM,DD)\n<Send> ParamFields[3] <StrToValueInfo>"},
    {"DateTimeWithT", {"Parm1[1]", "Parm2[1]", "Parm3[T]", "Parm4[1998,7,15]", "Parm5[B]", "Parm6[1998,7,15T10:30:00]"},
     "Invalid DateTime Value (Proper format: YYYY,MM,DD HH:MM:SS)\n<Send> ParamFields[5] <StrToValueInfo>"},
    {"TimeWithoutSeconds", kAllValues.mid(0, 6) + QStringList{"Parm7[10:30]"},
     "Invalid Time Value (Proper format: HH:MM:SS)\n<Send> ParamFields[6] <StrToValueInfo>"},
};

class RefusedValues : public Parameters, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedValues, StopTheRunWithTheirError) {
  const RefusedCase& c = GetParam();
  const ReportRun result = run(c.values);
  const QString err = QString::fromUtf8(result.err);
  EXPECT_FALSE(result.crashed);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.out.isEmpty());
  // The blank line and the start of the closing hint are part of the search text, so the message
  // must match to its end, with nothing added.
  EXPECT_TRUE(err.contains(QString("Fehler\n") + c.message + "\n\n(Please refer ")) << err;
  EXPECT_FALSE(QFile::exists(outFile()));
}

INSTANTIATE_TEST_SUITE_P(Values, RefusedValues, testing::ValuesIn(kRefusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// A date outside the calendar, or before year 1, passes the component and is
// the engine's to refuse: its message names the date, its context the field.
TEST_F(Parameters, DateOutsideTheCalendarIsRefusedByTheEngine) {
  for (const auto& [date, shown] : {std::pair{"1998,13,40", "1998-13-40"}, std::pair{"0,1,1", "0-01-01"},
                                    std::pair{"-12,6,1", "-12-06-01"}}) {
    SCOPED_TRACE(date);
    const ReportRun result = run({"Parm1[1]", "Parm2[1]", "Parm3[T]", QString("Parm4[%1]").arg(date)});
    const QString err = QString::fromUtf8(result.err);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(err.contains("Fehler\n")) << err;
    EXPECT_TRUE(err.contains(shown)) << err;
    EXPECT_TRUE(err.contains("\n<Send> ParamFields[3] <Rpe")) << err;
    EXPECT_FALSE(QFile::exists(outFile()));
  }
}

}  // namespace
