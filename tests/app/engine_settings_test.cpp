// What the real Report hands to the engine for its bracketed parameters: the
// output choice, the log-on, the selection condition and the parameter
// values by position. The fake engine logs every call it gets.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <map>

#include "process/run_report.h"

namespace {

// Call name -> the argument lines expected for it; an empty list: not called.
using Calls = std::map<QString, QStringList>;

// One run of the program and what it must leave in the engine's log. Calls that are not named in
// `calls` are not compared, so a case lists just those it is about.
struct Case {
  const char* name;
  QStringList arguments;  // besides Report[...]
  Calls calls;
  const char* params = "";  // the fake's parameter fields, FAKE_RPE_PARAMS
  const char* error = "";   // the error dialog's text, "" = none
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// The arguments of each logged call of that name, in log order. The blank after the name keeps a
// longer call name with the same beginning out. A call logged without arguments adds an empty
// text, so the list is empty only when the call was not made.
QStringList ArgumentsOf(const QStringList& log, const QString& call) {
  QStringList found;
  for (const QString& line : log)
    if (line == call || line.startsWith(call + " ")) found << line.mid(call.size() + 1);
  return found;
}

struct ProgramRun {
  int exitCode = -1;
  QString err;
  QStringList log;
};

// Runs the real program as a child process, with a report file and an engine log in a temporary
// directory of the test's own, so no case sees the log lines of another.
class EngineSettings : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    QFile report(dir_.filePath("orders.rpt"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write("report");
  }

  ProgramRun run(const Case& c) {
    const QString log = dir_.filePath("engine.log");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child must not depend on the display or the Qt platform chosen in the session that runs
    // the tests.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    // Replaces an inherited value, so that the loader looks in the fake engine's directory first.
    env.insert("LD_LIBRARY_PATH", FakeEngineDir("v7"));
    env.insert("FAKE_RPE_LOG", log);
    env.insert("FAKE_RPE_PARAMS", c.params);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(ReportBinDir() + "/Report",
                  QStringList{"Report[" + dir_.filePath("orders.rpt") + "]"} + c.arguments);
    // The preview keeps the program running until its window closes; once
    // the job has started, the test ends it as the end of a session would.
    QElapsedTimer safety;
    safety.start();
    ProgramRun result;
    bool ended = false;
    // Each wait lasts up to 20 ms, then the log is read again to see whether the job has started.
    // Runs that end by themselves, such as those stopped by an error, leave the loop without being
    // terminated.
    while (!process.waitForFinished(20)) {
      // `ended` limits this to one request to end. The test still expects exit code 0 afterwards,
      // so the program has to turn the request into an orderly end.
      if (!ended && !ArgumentsOf(readLog(log), "RpeStartPrintJob").isEmpty()) {
        process.terminate();
        ended = true;
      }
      if (safety.elapsed() > 60000) {
        ADD_FAILURE() << "the program did not end";
        process.kill();
        // Waits for the killed process, so that its exit code and output are read after it has
        // gone.
        process.waitForFinished();
        break;
      }
    }
    result.exitCode = process.exitCode();
    result.err = QString::fromUtf8(process.readAllStandardError());
    // Read again after the end, because the copy seen in the loop may lack the calls made while
    // the program was closing.
    result.log = readLog(log);
    return result;
  }

  // A log that does not exist yet gives an empty list, which the loop in run() takes as "not
  // started". Skipping empty parts drops the piece behind the last line break.
  static QStringList readLog(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
  }

  QTemporaryDir dir_;
};

TEST_P(EngineSettings, ReachTheEngineAsTheCommandLineAsks) {
  const Case& c = GetParam();
  const ProgramRun result = run(c);
  EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
  // An empty `error` starts with its zero byte, so the default asks for no dialog at all. The exit
  // code is 0 in either case; an error shows in the text on standard error.
  if (*c.error)
    EXPECT_TRUE(result.err.contains(QString("Fehler\n") + c.error + "\n\n(Please refer ")) << result.err.toStdString();
  else
    EXPECT_FALSE(result.err.contains("Fehler")) << result.err.toStdString();
  // An expected empty list equals the result for a call that was never logged, so kNone checks for
  // absence. Order counts within one call name, but not between different ones.
  for (const auto& [call, expected] : c.calls)
    EXPECT_EQ(ArgumentsOf(result.log, call), expected) << call.toStdString();
}

auto CaseName = [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); };

const QString kPosition = "-2147483648 -2147483648 -2147483648 -2147483648";
const QStringList kNormalWindow{"1 title= " + kPosition + " style=10CF0000 0"};
// Differs from kNormalWindow in a single style bit, 0x01000000.
const QStringList kMaximizedWindow{"1 title= " + kPosition + " style=11CF0000 0"};
const QStringList kPrinter{"1 1"};
const QStringList kOne{"1"};
const QStringList kNone;

// The file name is expected twice, once for the format and once for the disk destination; both
// must get the same one.
QStringList Html(const QString& file) {
  return {"1 rpehtml.dll 1 format-file=" + file + " rpedisk.dll 0 disk-file=" + file};
}

// Neither the window's settings nor its events.
Calls PrinterOnly() {
  return {{"RpeOutputToPrinter", kPrinter}, {"RpeOutputToWindow", kNone}, {"RpeExportTo", kNone},
          {"RpeGetWindowHandle", kNone},    {"RpeShowPrintControls", kNone}, {"RpeEnableEvent", kNone},
          {"RpeSetEventCallback", kNone}};
}

Calls Window(const QStringList& window, const QStringList& handleQueries) {
  return {{"RpeOutputToWindow", window},
          {"RpeGetWindowHandle", handleQueries},
          {"RpeSetWindowOptions",
           {"1 groupTree=0 drillDown=0 navigation=1 cancel=0 print=1 export=1 zoom=1 close=0 progress=1 "
            "search=0 printSetup=0 refresh=0"}},
          {"RpeEnableEvent",
           {"1 startStop=0 readingRecord=0 button=0 drill=0 close=1 activate=1 fieldMapping=0 mouseClick=0"}},
          {"RpeSetEventCallback", kOne},
          {"RpeOutputToPrinter", kNone},
          {"RpeExportTo", kNone}};
}

Calls HtmlOnly(const QString& file) {
  return {{"RpeExportTo", Html(file)},          {"RpeOutputToPrinter", kNone}, {"RpeOutputToWindow", kNone},
          {"RpeGetWindowHandle", kNone},        {"RpeEnableEvent", kNone},     {"RpeSetEventCallback", kNone}};
}

// 249 letters and the 5 of ".html" make 254, the longest value that is taken; k255Name is one
// longer and counts as no name.
const QString k254Name = QString(249, 'f') + ".html";
const QString k255Name = QString(250, 'f') + ".html";

// The output value is compared as a whole and with its case: "towindow" or "toWindow " goes to the
// printer, like no value at all. Of several equal keys the first decides, and a window state
// matters for window output alone.
INSTANTIATE_TEST_SUITE_P(
    OutputChoice, EngineSettings,
    testing::Values(
        Case{"NoOutputKey", {"FileName[x.html]", "PrintSetupBtn[true]", "WindowState[wsMaximized]"}, PrinterOnly()},
        Case{"EmptyOutput", {"Output[]"}, PrinterOnly()},
        Case{"WindowWithSmallT", {"Output[towindow]", "WindowState[wsNormal]"}, PrinterOnly()},
        Case{"WindowWithTrailingBlank", {"Output[toWindow ]"}, PrinterOnly()},
        Case{"HtmlWithSmallT", {"Output[tohtml]", "FileName[x.html]"}, PrinterOnly()},
        Case{"HtmlWithTrailingBlank", {"Output[toHTML ]"}, PrinterOnly()},
        Case{"PrinterByName", {"Output[toPrinter]", "WindowState[wsMaximized]"}, PrinterOnly()},
        Case{"WindowAlone", {"Output[toWindow]"}, Window(kNormalWindow, kNone)},
        Case{"WindowMaximized", {"Output[toWindow]", "WindowState[wsMaximized]"}, Window(kMaximizedWindow, kOne)},
        Case{"WindowNormal", {"Output[toWindow]", "WindowState[wsNormal]"}, Window(kNormalWindow, kOne)},
        Case{"WindowMinimizedIsNormal", {"Output[toWindow]", "WindowState[wsMinimized]"}, Window(kNormalWindow, kNone)},
        Case{"WindowSmallM", {"Output[toWindow]", "WindowState[wsmaximized]"}, Window(kNormalWindow, kNone)},
        Case{"WindowEmptyState", {"Output[toWindow]", "WindowState[]"}, Window(kNormalWindow, kNone)},
        Case{"FirstStateCountsNormal",
             {"Output[toWindow]", "WindowState[wsNormal]", "WindowState[wsMaximized]"},
             Window(kNormalWindow, kOne)},
        Case{"FirstStateCountsMaximized",
             {"Output[toWindow]", "WindowState[wsMaximized]", "WindowState[wsNormal]"},
             Window(kMaximizedWindow, kOne)},
        Case{"HtmlDefaultFile", {"Output[toHTML]", "WindowState[wsMaximized]", "PrintSetupBtn[true]"},
             HtmlOnly("/tmp/reportResult.html")},
        Case{"HtmlEmptyFileName", {"Output[toHTML]", "FileName[]"}, HtmlOnly("/tmp/reportResult.html")},
        Case{"HtmlRelativeName", {"Output[toHTML]", "FileName[sub/out.html]"}, HtmlOnly("sub/out.html")},
        Case{"HtmlName254", {"Output[toHTML]", "FileName[" + k254Name + "]"}, HtmlOnly(k254Name)},
        Case{"HtmlName255IsDefault", {"Output[toHTML]", "FileName[" + k255Name + "]"},
             HtmlOnly("/tmp/reportResult.html")}),
    CaseName);

const QString k254Condition(254, 'x');

// Values reach the engine as written, blanks included: a password of two blanks is followed by the
// log's own separator, which makes three before the final 1. One log-on value is enough for the
// log-on call, with the others left empty. A condition ends at its first closing bracket, so
// "{a}[1] = 2" arrives as "{a}[1".
INSTANTIATE_TEST_SUITE_P(
    DataSource, EngineSettings,
    testing::Values(
        Case{"NoLogOn", {}, {{"RpeGetNTables", kOne}, {"RpeSetNthTableLogOnInfo", kNone}, {"RpeDiscardSavedData", kOne}}},
        Case{"OnlyPassword", {"Password[secret]"},
             {{"RpeSetNthTableLogOnInfo", {"1 0 server= database= user= password=secret 1"}}}},
        Case{"BlankPasswordAsWritten", {"datasource[sales]", "User[clerk]", "Password[  ]"},
             {{"RpeSetNthTableLogOnInfo", {"1 0 server=sales database= user=clerk password=   1"}}}},
        Case{"NoWhere", {}, {{"RpeGetSelectionFormula", kNone}, {"RpeSetSelectionFormula", kNone}}},
        Case{"EmptyWhere", {"where[]"}, {{"RpeGetSelectionFormula", kNone}, {"RpeSetSelectionFormula", kNone}}},
        Case{"BlankWhere", {"where[   ]"}, {{"RpeSetSelectionFormula", {"1    "}}, {"RpeCheckSelectionFormula", kOne}}},
        Case{"WhereUpToItsBracket", {"where[{a}[1] = 2]"},
             {{"RpeSetSelectionFormula", {"1 {a}[1"}}, {"RpeCheckSelectionFormula", kOne}}},
        Case{"Where254", {"where[" + k254Condition + "]"}, {{"RpeSetSelectionFormula", {"1 " + k254Condition}}}}),
    CaseName);

// Semicolons part the fields and bars the parts of a field; the first and last parts come back in
// kDefaults as name and current value.
const char kThreeFields[] = "A|0|5;B|4|b;C|4|c";
// The second number is the field's position, counted from 0. Fields without a value from the
// command line are still set, with their own current value.
const QStringList kDefaults{"1 0 A set=1 current=5", "1 1 B set=1 current=b", "1 2 C set=1 current=c"};

// Parm1 belongs to position 0, Parm2 to position 1, and so on up to the first key that is missing
// or empty. With Parm1 and Parm3 given, the series ends after one value and C keeps "c". Four
// values for three fields fail at position 3, before a field is set or the job is started.
INSTANTIATE_TEST_SUITE_P(
    ParameterPositions, EngineSettings,
    testing::Values(
        Case{"NoValues", {}, {{"RpeSetNthParameterField", kDefaults}}, kThreeFields},
        Case{"EmptyFirstGivesNone", {"Parm1[]", "Parm2[x]"}, {{"RpeSetNthParameterField", kDefaults}}, kThreeFields},
        Case{"GapEndsTheSeries",
             {"Parm1[7]", "Parm3[z]"},
             {{"RpeSetNthParameterField", {"1 0 A set=1 current=7", "1 1 B set=1 current=b", "1 2 C set=1 current=c"}}},
             kThreeFields},
        Case{"KeysInAnyCase",
             {"PARM1[7]", "parm2[y]"},
             {{"RpeSetNthParameterField", {"1 0 A set=1 current=7", "1 1 B set=1 current=y", "1 2 C set=1 current=c"}}},
             kThreeFields},
        Case{"LeadingZeroNeverLookedUp", {"Parm01[7]"}, {{"RpeSetNthParameterField", kDefaults}}, kThreeFields},
        Case{"OneValueTooMany",
             {"Parm1[7]", "Parm2[y]", "Parm3[z]", "Parm4[w]"},
             {{"RpeSetNthParameterField", kNone}, {"RpeStartPrintJob", kNone}},
             kThreeFields,
             "Subscript out of range\nParamFields[3]"},
        Case{"ValueForAReportWithoutFields",
             {"Parm1[7]"},
             {{"RpeGetNParameterFields", kOne}, {"RpeStartPrintJob", kNone}},
             "",
             "Subscript out of range\nParamFields[0]"}),
    CaseName);

}  // namespace
