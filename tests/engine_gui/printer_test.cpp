/*
 * Prints small report runs through rpe::PrintReport and checks either the PDF that comes out or
 * the rpe::EngineError that ends the call. The successful cases write into a temporary folder,
 * read the file back with the pdftotext program, and compare page numbers or cell text. The
 * failing cases go through FailureOf, then check the code or the text and that nothing was run or
 * written. Each test builds its own request and monitor, so the tests can run in any order.
 */
#include "engine/output/printer.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "engine_gui/report_runs.h"
#include "support/scoped_env.h"

namespace {

using engine_gui_test::FailureOf;
using engine_gui_test::TableRun;

// Lets a run go on to its own end or its own failure: progress is dropped and the answer to
// cancelled() stays false.
class NoMonitor : public rpe::RunMonitor {
 public:
  void progress(qint64, qint64) override {}
  bool cancelled() override { return false; }
};

// The text of a PDF file, its pages ended by form feeds.
QString PrintedText(const QString& pdf) {
  // The last argument "-" sends the text to standard output, and the UTF-8 option matches the
  // fromUtf8 below.
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
  // False when the program cannot be started or takes longer than Qt's default wait. EXPECT and
  // not ASSERT, because ASSERT needs a function that returns void.
  EXPECT_TRUE(pdftotext.waitForFinished()) << "pdftotext (poppler-utils) is needed";
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// The page number in the foot of each page of a PDF file, in file order;
// *count is the page count the feet give.
std::vector<int> PrintedPages(const QString& pdf, int* count) {
  QStringList sheets = PrintedText(pdf).split(QChar('\f'));
  // Each page ends with a form feed, so "a\fb\f" splits into "a", "b" and an empty piece that is
  // no page. Empty output still splits into one piece, so there is one to remove.
  sheets.removeLast();  // after the last form feed
  std::vector<int> numbers;
  static const QRegularExpression foot(QStringLiteral("Page (\\d+) of (\\d+)"));
  for (const QString& sheet : sheets) {
    const auto match = foot.match(sheet);
    // A page without a foot counts as 0, a number no expected list holds, so it fails the
    // comparison instead of dropping out of it.
    numbers.push_back(match.hasMatch() ? match.captured(1).toInt() : 0);
    // *count keeps the caller's value when no foot is found; otherwise the last foot decides.
    if (match.hasMatch()) *count = match.captured(2).toInt();
  }
  return numbers;
}

// The pages first to last, each repeated `times` times in a row: Range(1, 3, 2) gives 1, 1, 2, 2,
// 3, 3. Empty when first is greater than last.
std::vector<int> Range(int first, int last, int times = 1) {
  std::vector<int> pages;
  for (int page = first; page <= last; ++page)
    for (int i = 0; i < times; ++i) pages.push_back(page);
  return pages;
}

TEST(PrinterTest, NoPrintServerIsAnErrorAndNothingRuns) {
  struct Case {
    const char* lpdest;
    const char* printer;
    QString error;
  };
  // The third case sets both variables and expects "lab", which pins down that LPDEST goes before
  // PRINTER.
  for (const Case& c :
       {Case{"", "",
             "No printer to print on: the print system has no default printer or is not running"},
        Case{"", "office", "Queue: office"}, Case{"lab", "office", "Queue: lab"}}) {
    SCOPED_TRACE(c.error.toStdString());
    // Has to stand before the two qputenv calls, so that a printer set on the developer's machine
    // does not decide the result.
    test_support::WithoutEnv queues{"LPDEST", "PRINTER"};
    // An empty string in the case leaves the variable unset, instead of setting it to nothing.
    if (*c.lpdest) qputenv("LPDEST", c.lpdest);
    if (*c.printer) qputenv("PRINTER", c.printer);
    rpe::PrintRequest request;
    bool ran = false;
    // WholeRun calls this body in the run's first step, so `ran` tells whether printing got as far
    // as starting the report.
    request.run = engine_gui_test::WholeRun([&](rpe::ReportSink&, rpe::RunMonitor&) { ran = true; });
    NoMonitor monitor;
    const auto failure = FailureOf([&] { rpe::PrintReport(request, monitor); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), RPE_ERR_PRINT_FAILED);
    EXPECT_TRUE(failure->text().startsWith("No printer to print on:")) << failure->text().toStdString();
    EXPECT_TRUE(failure->text().contains(c.error)) << failure->text().toStdString();
    EXPECT_FALSE(ran);
  }
}

// `expected` is a function of the page count because the layout, not the test, decides how many
// pages the rows fill.
struct FileCase {
  const char* name;
  int copies, collation, startPage, stopPage;
  std::function<std::vector<int>(int pages)> expected;
};

class PrintToFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(PrintToFileTest, HonoursCopiesCollationAndPageRange) {
  const FileCase& c = GetParam();
  QTemporaryDir dir;
  rpe::PrintRequest request;
  request.title = QStringLiteral("Sales");
  request.copies = c.copies;
  request.collation = c.collation;
  request.startPage = c.startPage;
  request.stopPage = c.stopPage;
  request.outputFileName = dir.filePath("sales.pdf");
  request.run = TableRun(QStringLiteral("Sales"), 200);
  NoMonitor monitor;
  rpe::PrintReport(request, monitor);
  int pages = 0;
  const std::vector<int> printed = PrintedPages(request.outputFileName, &pages);
  // With two pages, "from page 2 to the end" and "page 2 alone" would print the same list. A file
  // without feet leaves the count at 0 and stops here too.
  ASSERT_GE(pages, 3);
  EXPECT_EQ(printed, c.expected(pages));
}

// A start or stop of 0 leaves that end of the range open, and a stop past the end is cut to the
// last page. With three pages, two uncollated copies come out as 1, 1, 2, 2, 3, 3.
INSTANTIATE_TEST_SUITE_P(
    Options, PrintToFileTest,
    testing::Values(
        FileCase{"AllPagesOnce", 1, 2, 0, 0, [](int n) { return Range(1, n); }},
        FileCase{"TwoCollatedCopies", 2, 1, 0, 0,
                 [](int n) {
                   auto pages = Range(1, n);
                   pages.insert(pages.end(), pages.begin(), pages.end());
                   return pages;
                 }},
        FileCase{"TwoUncollatedCopies", 2, 0, 0, 0, [](int n) { return Range(1, n, 2); }},
        FileCase{"OnePage", 1, 2, 2, 2, [](int) { return Range(2, 2); }},
        FileCase{"FromThePageToTheEnd", 1, 2, 2, 0, [](int n) { return Range(2, n); }},
        FileCase{"StopPastTheLastPage", 1, 2, 2, 999, [](int n) { return Range(2, n); }},
        FileCase{"NoCopiesIsOne", 0, 2, 0, 0, [](int n) { return Range(1, n); }}),
    [](const testing::TestParamInfo<FileCase>& info) { return info.param.name; });

struct FailureCase {
  const char* name;
  int startPage, stopPage;
  rpe::ReportRun run;
  const char* file;  // in the test's folder
  const char* error;  // %1: the print file as named in the first sentence
};

class PrintFailureTest : public testing::TestWithParam<FailureCase> {};

TEST_P(PrintFailureTest, FailsWithTheReasonAndWritesNothing) {
  const FailureCase& c = GetParam();
  QTemporaryDir dir;
  rpe::PrintRequest request;
  request.startPage = c.startPage;
  request.stopPage = c.stopPage;
  request.outputFileName = dir.filePath(c.file);
  request.run = c.run;
  NoMonitor monitor;
  const auto failure = FailureOf([&] { rpe::PrintReport(request, monitor); });
  ASSERT_TRUE(failure);
  // The cases fail with different codes, so the test rules out just the one that would mean a
  // cancelled run.
  EXPECT_NE(failure->code(), RPE_ERR_CANCELLED);
  // The message shows the file name with U+2024 in place of each full stop, so the expected name
  // is changed the same way.
  const QString named = QString(request.outputFileName).replace(u'.', QChar(0x2024));
  // Compares the beginning alone, so more text may follow the reason. Errors without %1 pass
  // through replace unchanged.
  EXPECT_TRUE(failure->text().startsWith(QString(c.error).replace("%1", named))) << failure->text().toStdString();
  EXPECT_FALSE(QFile::exists(request.outputFileName));
}

// Three rows do not reach page 99, and the folder "missing" is not created, so the file in it
// cannot be opened.
INSTANTIATE_TEST_SUITE_P(
    Failures, PrintFailureTest,
    testing::Values(FailureCase{"RunFails", 0, 0,
                                engine_gui_test::FailingRun("Database not reachable"), "out.pdf",
                                "Database not reachable"},
                    FailureCase{"StartPastTheEnd", 99, 0, TableRun("Sales", 3), "out.pdf",
                                "Nothing to print: the page range starts after the last page"},
                    FailureCase{"StopBeforeStart", 3, 2, TableRun("Sales", 300), "out.pdf",
                                "Nothing to print: the page range ends before it starts"},
                    FailureCase{"NoFolder", 0, 0, TableRun("Sales", 3), "missing/out.pdf",
                                "Printing to %1 failed: the print job cannot be started"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

// Values in any script print as text: the PDF holds them (a script no
// installed font covers would print as empty boxes, or not at all).
TEST(PrinterTest, ValuesInEveryScriptArePrinted) {
  const QStringList values = {
      QStringLiteral("北京市朝阳区"),      // Chinese
      QStringLiteral("東京都 ひらがな カタカナ"),  // Japanese
      QStringLiteral("서울특별시"),        // Korean
      QStringLiteral("Αθήνα"),             // Greek
      QStringLiteral("Москва"),            // Cyrillic
      QStringLiteral("Zürich"),            // Latin
  };
  QTemporaryDir dir;
  rpe::PrintRequest request;
  request.outputFileName = dir.filePath("scripts.pdf");
  request.run = engine_gui_test::WholeRun([&](rpe::ReportSink& sink, rpe::RunMonitor&) {
    sink.begin(QStringLiteral("Cities"));
    sink.beginTable({QStringLiteral("City")}, {});
    for (const QString& value : values) sink.row({value});
    sink.endTable();
    sink.finish();
  });
  NoMonitor monitor;
  rpe::PrintReport(request, monitor);
  const QString text = PrintedText(request.outputFileName);
  for (const QString& value : values) EXPECT_TRUE(text.contains(value)) << value.toStdString() << " not in:\n" << text.toStdString();
}

TEST(PrinterTest, CancelledRunPrintsNothing) {
  // TableRun asks the monitor before it writes its first row, so the run ends at record 1:
  // FailCancelled throws, the run's catch block aborts the sink, and the failure goes on to the
  // caller.
  class CancelAtOnce : public NoMonitor {
   public:
    bool cancelled() override { return true; }
  } monitor;
  QTemporaryDir dir;
  rpe::PrintRequest request;
  request.outputFileName = dir.filePath("out.pdf");
  request.run = TableRun("Sales", 10);
  const auto failure = FailureOf([&] { rpe::PrintReport(request, monitor); });
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->code(), RPE_ERR_CANCELLED);
  EXPECT_FALSE(QFile::exists(request.outputFileName));
}

}  // namespace
