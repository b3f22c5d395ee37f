// RPE32.DLL through its C interface: the engine, jobs and their errors,
// log-on, selection, saved data, export and the preview window's events.
#include <QApplication>
#include <QFile>
#include <QWidget>

#include "shop_job.h"

using namespace engine_test;

namespace {

// Reads the expected rows with the sqlite3 program, so the engine's output is held against a
// second reading of the same database. The columns stand in the order of the report's fields and
// are formatted as the report shows them: a total of 12.5 becomes 12.50 and a paid of 1 becomes
// True. `where` goes into the SQL as it is.
QVector<QStringList> ShopRows(const QString& database, const char* where) {
  return QueryRows(database, QStringLiteral(
      "SELECT o.id, c.name, o.placed, printf('%.2f', o.total), CASE o.paid WHEN 1 THEN 'True' ELSE 'False' END "
      "FROM orders o JOIN customers c ON c.id = o.customer_id WHERE %1 ORDER BY o.id").arg(QLatin1String(where)));
}

// The high byte holds the major version and the low byte the minor one, so 0x0700 reads as 7.0.
// RpeGetVersion takes no job, which is why its refusal of selector 9 is looked up on job 0.
TEST(EngineApi, VersionIsSevenZero) {
  EXPECT_EQ(RPE(RpeGetVersion)(RPE_GV_ENGINE), 0x0700);
  EXPECT_EQ(RPE(RpeGetVersion)(RPE_GV_DLL), 0x0700);
  EXPECT_EQ(RPE(RpeGetVersion)(9), -1);
  EXPECT_EQ(JobError(0).first, RPE_ERR_BAD_ARGUMENT);
}

TEST(EngineApi, FailureWithoutAJobIsLeftOnJobZero) {
  EXPECT_EQ(RPE(RpeOpenPrintJob)("/no/such/report.json"), 0);
  EXPECT_EQ(JobError(0), std::make_pair(int(RPE_ERR_BAD_REPORT_FILE),
                                        ("Report file " + AsNamed("/no/such/report.json") + " cannot be read: no such file").toStdString()));
  // A job number that was never opened still gets its own error: the failure is read back under
  // 4321, not under job 0.
  EXPECT_EQ(RPE(RpeGetNTables)(4321), -1);
  EXPECT_EQ(JobError(4321), std::make_pair(int(RPE_ERR_BAD_JOB), std::string("Print job 4321 is not open")));
}

TEST(EngineApi, TextHandleIsReleasedOnceAndUnknownOnesAreRefused) {
  RpeTextHandle text = nullptr;
  int16_t length = 0;
  ASSERT_TRUE(RPE(RpeGetErrorText)(0, &text, &length));
  char buffer[512];
  EXPECT_TRUE(RPE(RpeGetHandleString)(text, buffer, sizeof buffer));
  EXPECT_FALSE(RPE(RpeGetHandleString)(text, buffer, sizeof buffer)) << "released by the first copy";
  // The address of a local variable is a non-null pointer that the engine never handed out, so a
  // null check alone would not refuse it.
  int notAHandle = 0;
  EXPECT_FALSE(RPE(RpeGetHandleString)(&notAHandle, buffer, sizeof buffer));
}

TEST_F(ShopJob, RunGivesTheDatabasesRowsSelectedByTheStoredFormula) {
  const QString html = run();
  ASSERT_FALSE(html.isEmpty()) << JobError(job_).second;
  EXPECT_EQ(HtmlRows(html, 0), ShopRows(database_, "o.placed >= '2024-01-01'"));
}

TEST_F(ShopJob, SelectionFormulaIsReplacedAndChecked) {
  RpeTextHandle text = nullptr;
  int16_t length = 0;
  ASSERT_TRUE(RPE(RpeGetSelectionFormula)(job_, &text, &length));
  // The buffer has just the reported length and EXPECT_STREQ reads up to a NUL, so the length has
  // to count the terminator: the 22 characters of this formula need 23.
  std::vector<char> stored(static_cast<size_t>(length));
  RPE(RpeGetHandleString)(text, stored.data(), length);
  EXPECT_STREQ(stored.data(), "{o.placed} >= {?Since}");

  // Setting a formula succeeds even when it names an unknown field; the mistake comes out in the
  // separate check, which leaves its message on the job.
  ASSERT_TRUE(RPE(RpeSetSelectionFormula)(job_, "{o.totl} > 10"));
  EXPECT_FALSE(RPE(RpeCheckSelectionFormula)(job_));
  EXPECT_EQ(JobError(job_), std::make_pair(int(RPE_ERR_BAD_FORMULA),
                                           std::string("Selection formula is not valid: unknown field totl of table o at character 1")));
  ASSERT_TRUE(RPE(RpeSetSelectionFormula)(job_, "{o.total} > 50 and {o.paid} = true"));
  EXPECT_TRUE(RPE(RpeCheckSelectionFormula)(job_)) << JobError(job_).second;
  // Order 12 is the one row that meets both conditions: order 11 is above 50 but unpaid, and order
  // 14 is paid but only 40.
  EXPECT_EQ(HtmlRows(run(), 0), ShopRows(database_, "o.total > 50 AND o.paid = 1"));
}

TEST_F(ShopJob, LogOnOverridesTheStoredServerForEveryTable) {
  const QString missing = dir_.filePath(QStringLiteral("moved.db"));
  // `job_` is about to be overwritten, so the job it holds is closed first.
  RPE(RpeClosePrintJob)(job_);
  job_ = open(ShopReport(missing));
  EXPECT_TRUE(run().isEmpty());
  EXPECT_EQ(JobError(job_),
            std::make_pair(int(RPE_ERR_DATABASE), ("SQLite database file " + AsNamed(missing) + " does not exist").toStdString()));
  EXPECT_FALSE(QFile::exists(missing)) << "never created empty";
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("out.html"))));

  EXPECT_EQ(RPE(RpeGetNTables)(job_), 2);
  RpeLogOnInfo logOn{};
  logOn.structSize = sizeof logOn;
  // The struct starts zeroed and the copy stops one byte short of the field, so the name keeps its
  // terminator even if it is cut.
  std::strncpy(logOn.ServerName, database_.toUtf8().constData(), sizeof logOn.ServerName - 1);
  std::strcpy(logOn.Password, "not needed");
  // Tables count from 0. Only table 0 is named, yet the run below needs customers and items as
  // well, so with 1 as the last argument the log-on has to reach them too.
  ASSERT_TRUE(RPE(RpeSetNthTableLogOnInfo)(job_, 0, &logOn, 1));
  const QString html = run();
  ASSERT_FALSE(html.isEmpty()) << JobError(job_).second;
  // Of the five orders, number 13 was placed on 2023-12-31, before the default of 2024-01-01 for
  // Since, which leaves four.
  EXPECT_EQ(HtmlRows(html, 0).size(), 4);
  EXPECT_FALSE(HtmlRows(html, 1).isEmpty()) << "the subreport logs on the same way";
  EXPECT_FALSE(RPE(RpeSetNthTableLogOnInfo)(job_, 2, &logOn, 1)) << "there are two tables";
}

TEST_F(ShopJob, SavedRowsServeUntilDiscarded) {
  QByteArray json = ShopReport(database_);
  // The search text must match the sort line in ShopReport character for character. Otherwise
  // nothing is replaced and the report has no saved rows.
  json.replace(R"("sort": [ { "field": "o.id" } ],)",
               R"("sort": [ { "field": "o.id" } ], "savedData": [[7, "Kept", "2024-05-05", 3, false]],)");
  RPE(RpeClosePrintJob)(job_);
  job_ = open(json);
  // No order 7 exists in the database, so this row can only come from the saved data. It is
  // formatted like a fetched one: 3 becomes 3.00 and false becomes False.
  EXPECT_EQ(HtmlRows(run(), 0), (QVector<QStringList>{{"7", "Kept", "2024-05-05", "3.00", "False"}}));
  ASSERT_TRUE(RPE(RpeDiscardSavedData)(job_));
  EXPECT_EQ(HtmlRows(run(), 0), ShopRows(database_, "o.placed >= '2024-01-01'"));
}

TEST_F(ShopJob, ExportNeedsKnownLibrariesAndAnExistingFolder) {
  RpeExportOptions options{};
  options.structSize = sizeof options;
  std::strcpy(options.formatDLLName, "rpepdf.dll");
  options.formatType = 1;
  std::strcpy(options.destinationDLLName, RPE_DISK_DESTINATION_DLL);
  EXPECT_FALSE(RPE(RpeExportTo)(job_, &options));
  EXPECT_EQ(JobError(job_), std::make_pair(int(RPE_ERR_BAD_EXPORT_DLL),
                                           std::string("Export format library rpepdf is not known. Library: rpepdf.dll")));

  // A missing folder is no obstacle to choosing the export; it is reported when the job starts.
  const QString target = dir_.filePath(QStringLiteral("absent/out.html"));
  ASSERT_TRUE(ExportToHtml(job_, target.toStdString()));
  EXPECT_FALSE(RPE(RpeStartPrintJob)(job_, 1));
  EXPECT_EQ(JobError(job_), std::make_pair(int(RPE_ERR_EXPORT),
                                           QStringLiteral("Export folder of %1 does not exist")
                                               .arg(QString(target).replace(u'.', QChar(0x2024)))
                                               .toStdString()));
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("absent"))));
}

TEST_F(ShopJob, JobWithoutOutputDoesNotStart) {
  EXPECT_FALSE(RPE(RpeStartPrintJob)(job_, 1));
  EXPECT_EQ(JobError(job_).first, RPE_ERR_BAD_ARGUMENT);
}

// Handed to the engine as user data. Events are kept by value, so the test can read them after the
// callback has returned. `closeAnswer` is what the callback replies to a close event, and starting
// as false it keeps the window open.
struct EventLog {
  std::vector<std::pair<int, RpeGeneralPrintWindowEventInfo>> events;
  bool closeAnswer = false;
};

// Casts `info` without looking at the event id, which fits because the test switches on the close
// event alone. An event that carries another struct would need its own branch here.
RpeBool RecordEvent(int16_t eventId, void* info, void* userData) {
  auto* log = static_cast<EventLog*>(userData);
  log->events.emplace_back(eventId, *static_cast<RpeGeneralPrintWindowEventInfo*>(info));
  return eventId == RPE_CLOSE_PRINT_WINDOW_EVENT ? log->closeAnswer : 1;
}

// Takes the first visible top-level widget, or null if there is none, so the preview must be the
// only window showing. It can be found this way because engine and test share one QApplication.
QWidget* VisibleWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible()) return widget;
  return nullptr;
}

TEST_F(ShopJob, PreviewWindowReportsItsClosingToTheCallback) {
  ASSERT_TRUE(RPE(RpeOutputToWindow)(job_, "", RPE_DEFAULT_POSITION, RPE_DEFAULT_POSITION, RPE_DEFAULT_POSITION,
                                     RPE_DEFAULT_POSITION, RPE_WS_VISIBLE | RPE_WS_OVERLAPPEDWINDOW, 0));
  RpeEnableEventInfo switches{};
  switches.structSize = sizeof switches;
  switches.closePrintWindowEvent = 1;
  ASSERT_TRUE(RPE(RpeEnableEvent)(job_, &switches));
  // The engine gets the address of this local, so it must outlive the window's last event; both
  // closes happen before the test returns.
  EventLog log;
  ASSERT_TRUE(RPE(RpeSetEventCallback)(job_, &RecordEvent, &log));
  ASSERT_TRUE(RPE(RpeStartPrintJob)(job_, 1)) << JobError(job_).second;
  const RpeWindowId window = RPE(RpeGetWindowHandle)(job_);
  EXPECT_NE(window, 0u);
  QWidget* preview = VisibleWindow();
  ASSERT_NE(preview, nullptr);

  preview->close();
  ASSERT_EQ(log.events.size(), 1u);
  EXPECT_EQ(log.events[0].first, RPE_CLOSE_PRINT_WINDOW_EVENT);
  EXPECT_EQ(log.events[0].second.job, job_);
  EXPECT_EQ(log.events[0].second.windowHandle, window);
  EXPECT_TRUE(preview->isVisible()) << "a false answer keeps the window open";

  // The same close now gets a true answer. The window goes, its handle reads 0 and later calls
  // that need a window are refused.
  log.closeAnswer = true;
  preview->close();
  EXPECT_EQ(log.events.size(), 2u);
  EXPECT_FALSE(preview->isVisible());
  EXPECT_EQ(RPE(RpeGetWindowHandle)(job_), 0u);
  EXPECT_FALSE(RPE(RpeZoomPreviewWindow)(job_, 100)) << JobError(job_).second;
}

}  // namespace
