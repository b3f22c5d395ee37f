// Start-up roads of the real program with real and fake engine libraries.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "process/run_report.h"

namespace {

// One engine set-up and the outcome expected from it. No string may be null, because the test
// reads the first character of the optional ones to tell "" from a value.
struct StartupCase {
  const char* name;
  const char* variant;        // fake engine folder; "" = the real engine beside Report
  const char* dialog;         // text of the error dialog, "" = none
  const char* boxClass;       // class in the "Anwendungsfehler" box, "" = no box
  const char* boxMessage;     // the box's second line
  int exitCode;
};

// The rows fall into three outcomes: a dialog alone with exit code 0, a dialog followed by an
// EAbort box with 1, and a box alone with 1. A dialog text may be just the end of the message, as
// in OpenRefused, but it must reach that end.
const StartupCase kCases[] = {
    {"RealEngine", "", "No ReportName assigned", "", "", 0},
    {"CommasInVersion", "v7commas", "No ReportName assigned", "", "", 0},
    {"Version6", "v6", "No ReportName assigned", "", "", 0},
    {"Version5Build108", "v5", "No ReportName assigned", "", "", 0},
    {"NoVersionBlock", "noversion",
     "Failed to obtain Version Information from RPE32.DLL\nFunction: GetFileVersionInfoSize",
     "EAbort", "Operation abgebrochen.", 1},
    {"Unloadable", "unloadable", "Unable to open RPE32.DLL", "EAbort", "Operation abgebrochen.", 1},
    {"NoOpenEntryPoint", "noopen", "Failed to load function from RPE32.DLL\nFunction: RpeOpenEngine",
     "EAbort", "Operation abgebrochen.", 1},
    {"OpenRefused", "openfails", "\nMethod: OpenPrintEngine", "EAbort", "Operation abgebrochen.", 1},
    {"Version5Build107", "v5old", "", "ERpeError",
     "Error:102 Incompatible RPE version: requires 5.x.x.108 or higher\n"
     "RPE32.DLL being loaded: 5.0.0.107.",
     1},
    {"NoFileVersion", "unknown", "", "ERpeError", "RPE32.DLL being loaded: Unknown.", 1},
    {"TwoPartVersion", "twoparts", "", "EConvertError", "ist kein gültiger Integerwert", 1},
};

// GoogleTest finds this by argument type and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const StartupCase& c, std::ostream* out) { *out << c.name; }

class StartupTest : public testing::TestWithParam<StartupCase> {};

TEST_P(StartupTest, EndsAsTheEngineAllows) {
  const StartupCase& c = GetParam();
  const QString libraryPath = *c.variant ? FakeEngineDir(c.variant) : QString();
  // Version6 expects the same as RealEngine, so a missing fake folder could pass unnoticed without
  // this check.
  if (*c.variant) {
    ASSERT_TRUE(QFile::exists(libraryPath + "/RPE32.DLL")) << libraryPath.toStdString();
  }

  const ReportRun run = RunReport({}, libraryPath);
  const QString err = QString::fromUtf8(run.err);

  ASSERT_FALSE(run.crashed) << err.toStdString();
  EXPECT_EQ(run.exitCode, c.exitCode) << err.toStdString();
  EXPECT_TRUE(run.out.isEmpty());
  if (*c.dialog) {
    EXPECT_TRUE(err.contains("Fehler")) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.dialog))) << err.toStdString();
    // The usage hint has to follow the text directly, which proves that `dialog` holds the message
    // up to its last character.
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.dialog) + "\n\n(Please refer "))
        << err.toStdString();
    EXPECT_TRUE(err.contains(" for usage context)")) << err.toStdString();
  } else {
    // The search is case-sensitive: "Anwendungsfehler" has a small f, so a box alone does not trip
    // this check.
    EXPECT_FALSE(err.contains("Fehler")) << err.toStdString();
  }
  if (*c.boxClass) {
    EXPECT_TRUE(err.contains("Anwendungsfehler")) << err.toStdString();
    // The address may differ between runs, so only its form is checked: eight upper-case hex
    // digits and a full stop. The class name goes into the pattern unescaped and must hold no
    // regex characters.
    const QRegularExpression box(QString("Exception %1 in Modul Report bei [0-9A-F]{8}\\.\n")
                                     .arg(c.boxClass));
    EXPECT_TRUE(box.match(err).hasMatch()) << err.toStdString();
    EXPECT_TRUE(err.contains(QString::fromUtf8(c.boxMessage))) << err.toStdString();
  } else {
    EXPECT_FALSE(err.contains("Anwendungsfehler")) << err.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, StartupTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StartupCase>& info) {
                           // Becomes the end of the test name, as in
                           // Engines/StartupTest.EndsAsTheEngineAllows/Version6, so names must be
                           // unique and free of spaces.
                           return std::string(info.param.name);
                         });

// The copy sits in a folder of its own with no library path set, and must end like the
// NoVersionBlock case.
TEST(Startup, ProgramAloneFindsNoEngine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString copy = dir.filePath("Report");
  ASSERT_TRUE(QFile::copy(ReportBinDir() + "/Report", copy));
  QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

  const ReportRun run = RunReport({}, {}, copy);
  const QString err = QString::fromUtf8(run.err);
  EXPECT_EQ(run.exitCode, 1) << err.toStdString();
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(err.contains(
      "Failed to obtain Version Information from RPE32.DLL\nFunction: GetFileVersionInfoSize"))
      << err.toStdString();
  EXPECT_TRUE(err.contains("Anwendungsfehler"));
  // Trimming drops the final line break, so this shows that the box is the last thing written.
  EXPECT_TRUE(err.trimmed().endsWith("Operation abgebrochen.")) << err.toStdString();
}

// An error in the report, unlike one in loading the engine, gives a dialog but no failing exit
// code.
TEST(Startup, MissingReportFileIsReportedAndEndsWithZero) {
  const ReportRun run = RunReport({"Report[/nonexistent/report.json]", "Output[toHTML]"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.isEmpty());
  EXPECT_TRUE(QString::fromUtf8(run.err).contains("Report not found\n\n(Please refer "));
}

}  // namespace
