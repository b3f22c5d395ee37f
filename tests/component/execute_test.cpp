// What Execute sends, in which order, and how a failing send is reported.
#include <gtest/gtest.h>

#include <QFile>

#include "fake_engine_fixture.h"
#include "forms/exceptions.h"

namespace {

using component::TRpe;

// Filter for CallNamesAmong: the order tests compare only the calls named here, so one outside the
// list, such as RpeGetSelectionFormula or RpeAddParameterCurrentValue, can occur without showing
// in the result. A send added to Execute goes unnoticed by these comparisons until its name is
// added. The order of the names has no effect, since the result follows the log.
const std::vector<std::string> kSends = {
    "RpeDiscardSavedData",     "RpeGetNTables",          "RpeSetNthTableLogOnInfo",
    "RpeSetNthParameterField", "RpeSetSelectionFormula", "RpeCheckSelectionFormula",
    "RpeGetPrintOptions",      "RpeSetPrintOptions",     "RpeEnableProgressDialog",
    "RpeShowPrintControls",    "RpeSetWindowOptions",    "RpeGetTrackCursorInfo",
    "RpeOutputToWindow",       "RpeOutputToPrinter",     "RpeExportTo",
    "RpeEnableEvent",          "RpeSetEventCallback",    "RpeStartPrintJob",
    "RpeZoomPreviewWindow"};

// Base of the parameterized suites below as well, so that they can share one configured report.
// MakeConfiguredComponent returns with the job open and the call log emptied; what a test then
// finds in the log comes from its own steps.
class ExecuteTest : public FakeEngineTest {
 protected:
  // A report with one number field, a stored formula and one table, given
  // a value for every kind of send.
  std::unique_ptr<TRpe> MakeConfiguredComponent(component::TRpOutput output) {
    // Has to be set before the job is opened, because the listing in MakeComponentWithJob creates
    // the item that ParamFields()[0] needs. The field has the default 5 and no current value, so
    // the 7 given below has to be sent.
    SetEnv("FAKE_RPE_PARAMS", "Count|0|5||");
    SetEnv("FAKE_RPE_FORMULA", "{orders.total} > 0");
    auto rpe = MakeComponentWithJob();
    rpe->Connect().SetServerName("sales");
    rpe->Connect().SetUserID("clerk");
    rpe->Connect().SetPassword("secret");
    rpe->SetDiscardSavedData(true);
    // Differs from the stored formula set above, so it is sent and then checked; SelectionTest
    // shows that an equal one would be skipped.
    rpe->Selection().Formula().push_back("{orders.region} = 'north'");
    rpe->ParamFields()[0].SetValue("7");
    rpe->SetOutput(output);
    rpe->SetWindowEvents(true);
    rpe->wOnCloseWindow = [](uint64_t, bool&) {};
    rpe->Export().SetFileName(dir_.filePath("out.html").toStdString());
    rpe->Export().SetFileType(component::HTML32ext);
    // Drops the calls made while the job was opened and its parameters were listed. Without this,
    // tests that expect no RpeOpenPrintJob, or an exact series of sends, would also see the calls
    // of the setup.
    ClearCalls();
    return rpe;
  }
};

TEST_F(ExecuteTest, SendsEachReportsSettingsThenTheOutputThenStarts) {
  SetEnv("FAKE_RPE_SUBREPORTS", "2");
  auto rpe = MakeConfiguredComponent(component::toWindow);
  rpe->WindowButtonBar().SetPrintSetupBtn(true);
  EXPECT_TRUE(rpe->Execute());
  EXPECT_TRUE(errors_.empty());

  EXPECT_EQ(CallNamesAmong(kSends),
            (std::vector<std::string>{"RpeGetNTables", "RpeGetNTables", "RpeDiscardSavedData",
                                      "RpeGetNTables", "RpeSetNthTableLogOnInfo", "RpeSetNthParameterField",
                                      "RpeSetSelectionFormula", "RpeCheckSelectionFormula",
                                      "RpeGetPrintOptions", "RpeEnableProgressDialog", "RpeShowPrintControls",
                                      "RpeSetWindowOptions", "RpeGetTrackCursorInfo", "RpeOutputToWindow",
                                      "RpeEnableEvent", "RpeSetEventCallback", "RpeStartPrintJob"}));
  // The subreports first, the last found first; the main report last.
  EXPECT_EQ(CallsOf("RpeGetNTables"), (std::vector<std::string>{"102", "101", "1"}));
  EXPECT_EQ(CallsOf("RpeSetNthTableLogOnInfo"),
            std::vector<std::string>{"1 0 server=sales database= user=clerk password=secret 1"});
  EXPECT_EQ(CallsOf("RpeEnableProgressDialog"), std::vector<std::string>{"1 1"});
  // Navigation, print, export, zoom, progress and the print-setup button.
  EXPECT_EQ(CallsOf("RpeSetWindowOptions"),
            std::vector<std::string>{"1 groupTree=0 drillDown=0 navigation=1 cancel=0 print=1 export=1 "
                                     "zoom=1 close=0 progress=1 search=0 printSetup=1 refresh=0"});
  EXPECT_EQ(
      CallsOf("RpeOutputToWindow"),
      std::vector<std::string>{"1 title= -2147483648 -2147483648 -2147483648 -2147483648 style=10CF0000 0"});
  // Only the close and the activation switches.
  EXPECT_EQ(
      CallsOf("RpeEnableEvent"),
      std::vector<std::string>{
          "1 startStop=0 readingRecord=0 button=0 drill=0 close=1 activate=1 fieldMapping=0 mouseClick=0"});
  EXPECT_EQ(CallsOf("RpeStartPrintJob"), std::vector<std::string>{"1 1"});
}

// The expected style differs from the 10CF0000 of the plain window in the single bit 01000000.
// Only the style is searched for, so the title and position are left to the test above.
TEST_F(ExecuteTest, MaximizedWindowAddsTheMaximizeStyle) {
  auto rpe = MakeConfiguredComponent(component::toWindow);
  rpe->SetWindowState(forms::TWindowState::wsMaximized);
  EXPECT_TRUE(rpe->Execute());
  // ASSERT leaves the test when the call is missing, before [0] below would index an empty vector.
  ASSERT_EQ(CallsOf("RpeOutputToWindow").size(), 1u);
  EXPECT_NE(CallsOf("RpeOutputToWindow")[0].find("style=11CF0000"), std::string::npos);
}

// The setup switches window events on and assigns a close handler here too, so the missing event
// calls follow from the output alone. RpeSetPrintOptions is absent for another reason: the stored
// options already match.
TEST_F(ExecuteTest, PrinterGetsOneCopyAndNoWindowSettings) {
  auto rpe = MakeConfiguredComponent(component::toPrinter);
  EXPECT_TRUE(rpe->Execute());
  EXPECT_EQ(CallsOf("RpeOutputToPrinter"), std::vector<std::string>{"1 1"});
  for (const char* name : {"RpeShowPrintControls", "RpeSetWindowOptions", "RpeOutputToWindow",
                           "RpeEnableEvent", "RpeSetEventCallback", "RpeSetPrintOptions"})
    EXPECT_FALSE(WasCalled(name)) << name;
}

// The one name given to SetFileName reaches the engine twice, as the file of the format library
// and as the file of the disk library, and both have to agree.
TEST_F(ExecuteTest, HtmlExportNamesTheFormatAndDiskLibraries) {
  auto rpe = MakeConfiguredComponent(component::toExport);
  EXPECT_TRUE(rpe->Execute());
  const std::string file = dir_.filePath("out.html").toStdString();
  EXPECT_EQ(CallsOf("RpeExportTo"), std::vector<std::string>{"1 rpehtml.dll 1 format-file=" + file +
                                                             " rpedisk.dll 0 disk-file=" + file});
  EXPECT_FALSE(WasCalled("RpeOutputToPrinter"));
}

// No failure is asked of the fake here: the component itself refuses the Records type. Its own
// error carries the same kind of Method line as an engine error, and the abort leaves Execute
// before RpeStartPrintJob.
TEST_F(ExecuteTest, OtherExportFormatsAreRefusedBeforeTheStart) {
  auto rpe = MakeConfiguredComponent(component::toExport);
  rpe->Export().SetFileType(component::Records);
  const auto error = ErrorOf([&] { rpe->Execute(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 130);
  EXPECT_EQ(error->text, "Export format not available\nMethod: ExportOptions <Send>");
  EXPECT_FALSE(WasCalled("RpeStartPrintJob"));
}

TEST_F(ExecuteTest, StoredPrintOptionsThatDifferAreWrittenBack) {
  SetEnv("FAKE_RPE_COPIES", "3");
  auto rpe = MakeConfiguredComponent(component::toPrinter);
  EXPECT_TRUE(rpe->Execute());
  EXPECT_EQ(CallsOf("RpeSetPrintOptions"),
            std::vector<std::string>{"1 start=0 stop=0 copies=1 collation=2 file="});
}

// The levels lie on both sides of each limit: -1 and 0, 2 and 3, 24 and 25, 400 and 401. Each pass
// builds a new component, whose setup also empties the log, so no pass sees the zoom of the one
// before. Level 2 must give the single line "1 2", level 3 no line at all.
TEST_F(ExecuteTest, ZoomIsSentOnlyForTheEnginesLevelsAndPercentages) {
  for (const int level : {-1, 0, 2, 3, 24, 25, 400, 401}) {
    auto rpe = MakeConfiguredComponent(component::toWindow);
    rpe->WindowZoom().SetMagnification(static_cast<int16_t>(level));
    EXPECT_TRUE(rpe->Execute());
    const bool sent = (level >= 0 && level <= 2) || (level >= 25 && level <= 400);
    EXPECT_EQ(CallsOf("RpeZoomPreviewWindow"),
              sent ? std::vector<std::string>{"1 " + std::to_string(level)} : std::vector<std::string>{})
        << level;
  }
}

// One row of the failure table. The output picks the route through Execute, since a printer or
// export call is not reached when the report goes to a window. The context is the line the
// component appends to the engine's text to name the step.
struct FailingSend {
  component::TRpOutput output;
  const char* entryPoint;
  const char* context;
  const char* extraEnv;  // "NAME=value" or ""
};

// Parameter calls report "<Send> ParamFields", with an index when one field is concerned; the
// other steps report a "Method:" line. RpeSetPrintOptions needs its extra variable because it is
// called only when the stored options differ. RpeStartPrintJob has a row for window and one for
// printer output.
const FailingSend kFailingSends[] = {
    {component::toWindow, "RpeGetNSections", "Method: Subreports <Retrieve>", ""},
    {component::toWindow, "RpeOpenSubreport", "Method: Subreports <Retrieve>", ""},
    {component::toWindow, "RpeDiscardSavedData", "Method: SendDiscardSavedData", ""},
    {component::toWindow, "RpeGetNTables", "Method: Connect <Send>", ""},
    {component::toWindow, "RpeSetNthTableLogOnInfo", "Method: Connect <Send>", ""},
    {component::toWindow, "RpeGetNParameterFields", "<Send> ParamFields <RpeGetNParameterFields>", ""},
    {component::toWindow, "RpeGetNthParameterField", "<Send> ParamFields[0] <RpeGetNthParameterField>", ""},
    {component::toWindow, "RpeSetAllowPromptDialog", "<Send> ParamFields <RpeSetAllowPromptDialog>", ""},
    {component::toWindow, "RpeConvertVInfoToPFInfo",
     "<Send> ParamFields[0] <RpeConvertVInfoToPFInfo - CurrentValue>", ""},
    {component::toWindow, "RpeSetNthParameterField", "<Send> ParamFields[0] <RpeSetNthParameterField>", ""},
    {component::toWindow, "RpeAddParameterCurrentValue",
     "<Send> ParamFields[0] <RpeAddParameterCurrentValue>", ""},
    {component::toWindow, "RpeGetSelectionFormula", "Method: Selection <Send>", ""},
    {component::toWindow, "RpeSetSelectionFormula", "Method: Selection <Send>", ""},
    {component::toWindow, "RpeCheckSelectionFormula", "Method: Selection <Send>", ""},
    {component::toWindow, "RpeGetPrintOptions", "Method: PrintOptions <Send>", ""},
    {component::toWindow, "RpeSetPrintOptions", "Method: PrintOptions <Send>", "FAKE_RPE_COPIES=2"},
    {component::toWindow, "RpeEnableProgressDialog", "Method: SendProgressDialog", ""},
    {component::toWindow, "RpeShowPrintControls", "Method: WindowButtonBar <Send>", ""},
    {component::toWindow, "RpeSetWindowOptions", "Method: WindowButtonBar <Send>", ""},
    {component::toWindow, "RpeGetTrackCursorInfo", "Method: WindowCursor <Send>", ""},
    {component::toWindow, "RpeOutputToWindow", "Method: SendOutput", ""},
    {component::toPrinter, "RpeOutputToPrinter", "Method: SendOutput", ""},
    {component::toExport, "RpeExportTo", "Method: ExportOptions <Send>", ""},
    {component::toWindow, "RpeEnableEvent", "Method: Execute <EnableEvent>", ""},
    {component::toWindow, "RpeSetEventCallback", "Method: Execute <SetEventCallback>", ""},
    {component::toWindow, "RpeStartPrintJob", "Method: Execute <StartPrintJob>", ""},
    {component::toPrinter, "RpeStartPrintJob", "Method: Execute <StartPrintJob>", ""},
};

// GoogleTest finds this overload through the argument's namespace and uses it in failure messages,
// where it would otherwise dump the bytes of the struct. It has to stay in the same namespace as
// FailingSend.
void PrintTo(const FailingSend& c, std::ostream* out) { *out << c.entryPoint; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one ExecuteTest already has.
class FailingSendTest : public ExecuteTest, public testing::WithParamInterface<FailingSend> {};

// The single subreport gives RpeOpenSubreport something to open, so that its row can fail during
// Execute.
TEST_P(FailingSendTest, ReportsTheEnginesTextBeforeItsFullStopAndTheStep) {
  const FailingSend& c = GetParam();
  SetEnv("FAKE_RPE_SUBREPORTS", "1");
  const std::string extra = c.extraEnv;
  // Splits at the first equals sign: "FAKE_RPE_COPIES=2" gives the name FAKE_RPE_COPIES and the
  // value 2. An empty entry is skipped, as it has no name to set.
  if (!extra.empty()) SetEnv(extra.substr(0, extra.find('=')).c_str(), extra.substr(extra.find('=') + 1));
  auto rpe = MakeConfiguredComponent(c.output);
  // Set only after the setup, because entry points such as RpeGetNParameterFields are also called
  // while the fields are listed and would fail there already. The parts are the entry point, the
  // error number and the engine's text.
  SetEnv("FAKE_RPE_FAIL", std::string(c.entryPoint) + ":510:Disk full on /tmp/x.html. Try again");

  const auto error = ErrorOf([&] { rpe->Execute(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 510);
  // The text is cut at its first full stop, even one inside a file name: "Disk full on
  // /tmp/x.html. Try again" becomes "Disk full on /tmp/x".
  EXPECT_EQ(error->text, std::string("Disk full on /tmp/x\n") + c.context);
  // A failing call is logged too, so the two rows that fail in RpeStartPrintJob itself count one
  // call and the others none.
  EXPECT_EQ(CallsOf("RpeStartPrintJob").size(), std::string(c.entryPoint) == "RpeStartPrintJob" ? 1u : 0u)
      << "nothing is started after a failure";
}

INSTANTIATE_TEST_SUITE_P(Sends, FailingSendTest, testing::ValuesIn(kFailingSends),
                         [](const testing::TestParamInfo<FailingSend>& info) {
                           // The index keeps the names unique, which GoogleTest requires: the two
                           // start rows become RpeStartPrintJob_25 and RpeStartPrintJob_26.
                           return std::string(info.param.entryPoint) + "_" + std::to_string(info.index);
                         });

// A text without a full stop is kept whole. With error number 0 the engine's text is dropped
// altogether, and the component reports its own number 140 with a fixed text. The second Execute
// uses the same component, so a failed run must leave it usable.
TEST_F(ExecuteTest, EngineTextsWithoutFullStopOrCodeKeepTheirForm) {
  auto rpe = MakeConfiguredComponent(component::toPrinter);
  SetEnv("FAKE_RPE_FAIL", "RpeStartPrintJob:513:Printer offline");
  auto error = ErrorOf([&] { rpe->Execute(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->text, "Printer offline\nMethod: Execute <StartPrintJob>");

  SetEnv("FAKE_RPE_FAIL", "RpeStartPrintJob:0:Anything. At all");
  error = ErrorOf([&] { rpe->Execute(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 140);
  EXPECT_EQ(error->text, "Undefined Print Engine Error\nMethod: Execute <StartPrintJob>");
}

class PassedOverTest : public ExecuteTest, public testing::WithParamInterface<int> {};

// Execute is called without ErrorOf, so an abort would fail the test. Magnification 100 lies in
// the range that is otherwise sent; its absence shows that nothing follows the start once one of
// these codes comes back.
TEST_P(PassedOverTest, StartCodeEndsExecuteQuietlyAsIfTheJobHadRun) {
  auto rpe = MakeConfiguredComponent(component::toWindow);
  rpe->WindowZoom().SetMagnification(100);
  SetEnv("FAKE_RPE_FAIL", "RpeStartPrintJob:" + std::to_string(GetParam()) + ":Nothing to do");
  EXPECT_TRUE(rpe->Execute());
  EXPECT_TRUE(errors_.empty());
  EXPECT_FALSE(WasCalled("RpeZoomPreviewWindow"));
}

INSTANTIATE_TEST_SUITE_P(Codes, PassedOverTest, testing::Values(505, 524, 545));

// With the error ignored no EAbort is thrown, so the return value false is the caller's sign of
// failure, and the number and text remain readable from the component. RpeGetNTables can be
// expected to be missing only because there are no subreports here; theirs would be asked for
// before RpeDiscardSavedData.
TEST_F(ExecuteTest, AnIgnoredErrorAbandonsExecuteWithoutAbort) {
  ignoreErrors_ = true;
  auto rpe = MakeConfiguredComponent(component::toPrinter);
  SetEnv("FAKE_RPE_FAIL", "RpeDiscardSavedData:506:Database busy");
  EXPECT_FALSE(rpe->Execute());
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(rpe->LastErrorNumber(), 506);
  EXPECT_EQ(rpe->LastErrorString(), "Database busy\nMethod: SendDiscardSavedData");
  EXPECT_FALSE(WasCalled("RpeGetNTables"));
  EXPECT_FALSE(WasCalled("RpeStartPrintJob"));
}

// The missing name is found first (112), then the missing file (114); missing.rpt is never
// created. Neither text has a Method line, and both checks come before the job is opened.
TEST_F(ExecuteTest, ExecuteWithoutReportNameOrFileFailsBeforeAnySend) {
  auto rpe = MakeComponent();
  auto error = ErrorOf([&] { rpe->Execute(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 112);
  EXPECT_EQ(error->text, "No ReportName assigned");
  rpe->SetReportName(dir_.filePath("missing.rpt").toStdString());
  error = ErrorOf([&] { rpe->Execute(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 114);
  EXPECT_EQ(error->text, "Report not found");
  EXPECT_FALSE(WasCalled("RpeOpenPrintJob"));
}

// The job is already open when the file is deleted, yet Execute looks for the file again and stops
// with 114. The setup's own RpeOpenPrintJob was cleared from the log, so the last check would
// catch an attempt to reopen the job.
TEST_F(ExecuteTest, AnOpenJobIsReusedOnlyWhileItsReportFileExists) {
  auto rpe = MakeConfiguredComponent(component::toPrinter);
  ASSERT_TRUE(QFile::remove(QString::fromStdString(reportFile_)));
  const auto error = ErrorOf([&] { rpe->Execute(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->number, 114);
  EXPECT_EQ(error->text, "Report not found");
  EXPECT_TRUE(CallNamesAmong(kSends).empty()) << "nothing sent";
  EXPECT_FALSE(WasCalled("RpeOpenPrintJob"));
}

// What one fake engine variant is expected to be asked for. Each flag covers a group of calls that
// appears or disappears as a whole.
struct EngineGeneration {
  const char* variant;
  bool windowOptions;  // the bar's parts, the cursors and the window events
  bool version7Lists;  // the prompting switch and the value lists
};

void PrintTo(const EngineGeneration& c, std::ostream* out) { *out << c.variant; }

class EngineGenerationTest : public ExecuteTest, public testing::WithParamInterface<EngineGeneration> {};

TEST_P(EngineGenerationTest, SendsWhatTheEnginesMajorVersionKnows) {
  const EngineGeneration& c = GetParam();
  // Comes before the component is made, because making it opens the engine found through the path
  // set here.
  UseEngine(c.variant);
  auto rpe = MakeConfiguredComponent(component::toWindow);
  EXPECT_TRUE(rpe->Execute());
  EXPECT_TRUE(WasCalled("RpeShowPrintControls"));
  // The setup has window events switched on for each variant, so a missing event call can only
  // come from the engine's version. RpeShowPrintControls, checked above, is expected from v5 on.
  for (const char* name :
       {"RpeSetWindowOptions", "RpeGetTrackCursorInfo", "RpeEnableEvent", "RpeSetEventCallback"})
    EXPECT_EQ(WasCalled(name), c.windowOptions) << name;
  for (const char* name : {"RpeGetAllowPromptDialog", "RpeSetAllowPromptDialog",
                           "RpeGetNParameterDefaultValues", "RpeGetNParameterCurrentValues"})
    EXPECT_EQ(WasCalled(name), c.version7Lists) << name;
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineGenerationTest,
                         testing::Values(EngineGeneration{"v5", false, false},
                                         EngineGeneration{"v6", true, false},
                                         EngineGeneration{"v7", true, true}),
                         [](const testing::TestParamInfo<EngineGeneration>& info) {
                           return std::string(info.param.variant);
                         });

// The close handler from the setup stays assigned, so the switch alone decides whether events are
// requested.
TEST_F(ExecuteTest, WindowEventsNeedTheirSwitch) {
  auto rpe = MakeConfiguredComponent(component::toWindow);
  rpe->SetWindowEvents(false);
  EXPECT_TRUE(rpe->Execute());
  EXPECT_FALSE(WasCalled("RpeEnableEvent"));
  EXPECT_FALSE(WasCalled("RpeSetEventCallback"));
}

// One log-on and the calls it should cause. An empty expected list means that no log-on is sent.
struct LogOnCase {
  const char* name;
  std::string server, user, password;
  const char* tables;
  std::vector<std::string> expected;  // the RpeSetNthTableLogOnInfo calls
};

void PrintTo(const LogOnCase& c, std::ostream* out) { *out << c.name; }

class LogOnTest : public ExecuteTest, public testing::WithParamInterface<LogOnCase> {};

// The main report is job 1 and its first table index 0, hence the "1 0" at the start of each
// expected call. The case with 4 tables still expects a single call.
TEST_P(LogOnTest, HandsTheLogOnToTheMainReportsFirstTableOnly) {
  const LogOnCase& c = GetParam();
  SetEnv("FAKE_RPE_TABLES", c.tables);
  SetEnv("FAKE_RPE_SUBREPORTS", "1");
  auto rpe = MakeComponentWithJob();
  rpe->Connect().SetServerName(c.server);
  rpe->Connect().SetUserID(c.user);
  rpe->Connect().SetPassword(c.password);
  rpe->SetOutput(component::toPrinter);
  EXPECT_TRUE(rpe->Execute());
  EXPECT_EQ(CallsOf("RpeSetNthTableLogOnInfo"), c.expected);
  // One count for the subreport and one for the main report, even when no log-on follows. The log
  // is not cleared after the listing here, so the 2 also holds the listing to asking for no
  // tables.
  EXPECT_EQ(CallsOf("RpeGetNTables").size(), 2u) << "every report is asked for its tables";
}

// One non-empty value is enough to send the log-on, with the others left empty. Blanks count as a
// value and are not trimmed: a password of two blanks shows as three before the final 1, the third
// being the log's separator. 127 characters is the longest value accepted.
INSTANTIATE_TEST_SUITE_P(
    Values, LogOnTest,
    testing::Values(
        LogOnCase{"AllThree",
                  "sales",
                  "clerk",
                  "secret",
                  "1",
                  {"1 0 server=sales database= user=clerk password=secret 1"}},
        LogOnCase{"OnlyPassword", "", "", "secret", "1", {"1 0 server= database= user= password=secret 1"}},
        LogOnCase{"BlankPassword", "", "", "  ", "1", {"1 0 server= database= user= password=   1"}},
        LogOnCase{"LongestValues",
                  std::string(127, 's'),
                  "",
                  "",
                  "4",
                  {"1 0 server=" + std::string(127, 's') + " database= user= password= 1"}},
        LogOnCase{"NoTables", "sales", "clerk", "secret", "0", {}},
        LogOnCase{"AllEmpty", "", "", "", "1", {}}),
    [](const testing::TestParamInfo<LogOnCase>& info) { return std::string(info.param.name); });

// One byte more than the longest accepted value, tried in each field in turn while the other two
// keep their values from the setup. Although the error names Connect, the check runs ahead of the
// sends: not even RpeDiscardSavedData, which normally precedes the log-on, is in the log.
TEST_F(ExecuteTest, ALogOnValueLongerThanItsFieldIsRefusedBeforeAnythingIsSent) {
  for (const int field : {0, 1, 2}) {
    auto rpe = MakeConfiguredComponent(component::toPrinter);
    const std::string tooLong(128, 'x');
    if (field == 0) rpe->Connect().SetServerName(tooLong);
    if (field == 1) rpe->Connect().SetUserID(tooLong);
    if (field == 2) rpe->Connect().SetPassword(tooLong);
    const auto error = ErrorOf([&] { rpe->Execute(); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, 120);
    EXPECT_EQ(error->text, "Log-on value too long (at most 127 bytes)\nMethod: Connect <Send>");
    EXPECT_TRUE(CallNamesAmong(kSends).empty()) << "nothing sent";
  }
}

// One stored formula, the component's own lines, and the text the engine should get. The sent text
// is written as the log shows it, with a line break as the visible characters \r\n, because the
// log keeps one line per call.
struct SelectionCase {
  const char* name;
  const char* stored;
  std::vector<std::string> lines;
  bool replace;
  const char* sent;  // nullptr: nothing is sent and nothing checked
};

void PrintTo(const SelectionCase& c, std::ostream* out) { *out << c.name; }

class SelectionTest : public ExecuteTest, public testing::WithParamInterface<SelectionCase> {};

// Sending and checking belong together: a formula that is sent is checked exactly once, and one
// that is skipped is not checked either.
TEST_P(SelectionTest, SendsTheFormulaOnlyWhenItDiffersFromTheStoredOne) {
  const SelectionCase& c = GetParam();
  SetEnv("FAKE_RPE_FORMULA", c.stored);
  auto rpe = MakeComponentWithJob();
  rpe->Selection().Formula() = c.lines;
  rpe->Selection().SetReplace(c.replace);
  rpe->SetOutput(component::toPrinter);
  EXPECT_TRUE(rpe->Execute());
  if (c.sent) {
    EXPECT_EQ(CallsOf("RpeSetSelectionFormula"), std::vector<std::string>{std::string("1 ") + c.sent});
    EXPECT_EQ(CallsOf("RpeCheckSelectionFormula"), std::vector<std::string>{"1"});
  } else {
    EXPECT_FALSE(WasCalled("RpeSetSelectionFormula"));
    EXPECT_FALSE(WasCalled("RpeCheckSelectionFormula"));
  }
}

// The comparison respects case and ignores a single line break at the end of the stored formula,
// but not two. A lone \r inside the stored text equals the \r\n that joins the lines. Without
// replace, the stored formula comes first: "{a} = 1" and "{b} = 2" are joined by an "and" on a
// line of its own. A line of blanks counts as a formula and is sent.
INSTANTIATE_TEST_SUITE_P(
    Formulas, SelectionTest,
    testing::Values(
        SelectionCase{"Equal", "{a} = 1", {"{a} = 1"}, true, nullptr},
        SelectionCase{"DiffersInCase", "{A} = 1", {"{a} = 1"}, true, "{a} = 1"},
        SelectionCase{"StoredEndsWithCrLf", "{a} = 1\r\n", {"{a} = 1"}, true, nullptr},
        SelectionCase{"StoredEndsWithLf", "{a} = 1\n", {"{a} = 1"}, true, nullptr},
        SelectionCase{"StoredEndsWithTwoBreaks", "{a} = 1\n\n", {"{a} = 1"}, true, "{a} = 1"},
        SelectionCase{
            "LinesBrokenDifferently", "{a} = 1\rand {b} = 2", {"{a} = 1", "and {b} = 2"}, true, nullptr},
        SelectionCase{"NoStoredFormula", "", {"{a} = 1"}, true, "{a} = 1"},
        SelectionCase{"Blanks", "{a} = 1", {"   "}, true, "   "},
        SelectionCase{
            "TwoLinesJoinedByCrLf", "", {"{a} = 1", "and {b} = 2"}, true, "{a} = 1\\r\\nand {b} = 2"},
        SelectionCase{
            "CombinedWithStored", "{a} = 1", {"{b} = 2"}, false, "{a} = 1\\r\\n and \\r\\n{b} = 2"}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

// With no lines there is nothing to compare, so the engine is not even asked for its stored
// formula.
TEST_F(ExecuteTest, AnEmptyFormulaListLeavesTheStoredFormulaUnread) {
  auto rpe = MakeComponentWithJob();
  rpe->SetOutput(component::toPrinter);
  EXPECT_TRUE(rpe->Execute());
  EXPECT_FALSE(WasCalled("RpeGetSelectionFormula"));
}

}  // namespace
