// The print procedure of the real Report on a fake engine that logs every
// call: which output the command line selects, whether the program then
// ends by itself, and which roads end before anything is output.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "process/run_report.h"

namespace {

struct ProcedureCase {
  const char* name;
  QStringList arguments;  // "REPORT" stands for an existing report file
  const char* engineFailure;  // FAKE_RPE_FAIL, "" = none
  const char* dialog;         // the error dialog's text, "" = none
  const char* output;         // the one output call made, "" = none
  bool started;               // whether the print job was started
};

void PrintTo(const ProcedureCase& c, std::ostream* out) { *out << c.name; }

const ProcedureCase kCases[] = {
    {"NoParameters", {}, "", "No ReportName assigned", "", false},
    {"ReportNotFound", {"Report[/nonexistent/report.rpt]"}, "", "Report not found", "", false},
    // Only exactly "toWindow" selects the preview window; the close decision
    // agrees, so each of these ends by itself after printing.
    {"NoOutputKey", {"REPORT"}, "", "", "RpeOutputToPrinter", true},
    {"OutputInSmallLetters", {"REPORT", "Output[towindow]"}, "", "", "RpeOutputToPrinter", true},
    {"OutputWithTrailingBlank", {"REPORT", "Output[toWindow ]"}, "", "", "RpeOutputToPrinter", true},
    {"FirstOutputDecides", {"REPORT", "Output[toHTML]", "Output[toWindow]"}, "", "", "RpeExportTo", true},
    // Codes passed over at the start: no dialog, ended as after a run.
    {"Code505Printer", {"REPORT"}, "RpeStartPrintJob:505:Nothing to print", "", "RpeOutputToPrinter", true},
    {"Code524Html", {"REPORT", "Output[toHTML]"}, "RpeStartPrintJob:524:Busy", "", "RpeExportTo", true},
    {"Code545Html", {"REPORT", "Output[toHTML]"}, "RpeStartPrintJob:545:Cancelled", "", "RpeExportTo", true},
    // An error ends the program without waiting for a preview window.
    {"EngineErrorBeforeThePreview",
     {"REPORT", "datasource[sales]", "User[clerk]", "Password[secret]", "Output[toWindow]"},
     "RpeSetNthTableLogOnInfo:507:Log-on refused. Try again",
     "Log-on refused\nMethod: Connect <Send>",
     "",
     false},
};

class PrintProcedure : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  ReportRun Run(const QStringList& arguments, const QString& engineFailure = {}) {
    QProcessEnvironment env;
    env.insert("FAKE_RPE_LOG", log());
    if (!engineFailure.isEmpty()) env.insert("FAKE_RPE_FAIL", engineFailure);
    return RunReport(arguments, FakeEngineDir("v7"), {}, env);
  }

  // A report file for the fake engine, which reads nothing of it.
  QString MakeReport(const QString& name) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return path;
  }

  QString log() const { return dir_.filePath("engine.log"); }

  // The logged calls named `name`, each without the name.
  QStringList CallsOf(const QString& name) const {
    QFile file(log());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList calls;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
      if (line == name || line.startsWith(name + " ")) calls << line.mid(name.size() + 1);
    return calls;
  }

  QTemporaryDir dir_;
};

class PrintProcedureRoads : public PrintProcedure, public testing::WithParamInterface<ProcedureCase> {};

TEST_P(PrintProcedureRoads, SelectTheOutputAndEndAsTheCommandLineSays) {
  const ProcedureCase& c = GetParam();
  QStringList arguments = c.arguments;
  arguments.replaceInStrings("REPORT", "Report[" + MakeReport("orders.rpt") + "]");

  const ReportRun run = Run(arguments, c.engineFailure);
  const QString err = QString::fromUtf8(run.err);
  ASSERT_FALSE(run.crashed) << "the program did not end by itself\n" << err.toStdString();
  EXPECT_EQ(run.exitCode, 0) << err.toStdString();
  EXPECT_TRUE(run.out.isEmpty());
  if (*c.dialog) {
    EXPECT_TRUE(err.contains(QString("Fehler\n") + c.dialog + "\n\n(Please refer ")) << err.toStdString();
    // One dialog, and no box after it.
    EXPECT_EQ(err.count("Fehler"), 1) << err.toStdString();
    EXPECT_FALSE(err.contains("Anwendungsfehler")) << err.toStdString();
  } else {
    EXPECT_FALSE(err.contains("Fehler")) << err.toStdString();
  }
  for (const char* output : {"RpeOutputToPrinter", "RpeOutputToWindow", "RpeExportTo"})
    EXPECT_EQ(CallsOf(output).size(), std::string(output) == c.output ? 1 : 0) << output;
  EXPECT_EQ(CallsOf("RpeStartPrintJob").size(), c.started ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, PrintProcedureRoads, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ProcedureCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PrintProcedure, AReportNameOf254BytesReachesTheEngineWhole) {
  const QString folder = dir_.path() + "/";
  const QString report = MakeReport(QString(254 - folder.size(), 'r'));
  ASSERT_EQ(report.size(), 254);

  const ReportRun run = Run({"Report[" + report + "]"});
  EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
  EXPECT_EQ(CallsOf("RpeOpenPrintJob"), QStringList{report});
}

}  // namespace
