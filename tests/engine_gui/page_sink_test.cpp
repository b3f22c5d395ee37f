/*
 * Feeds reports through the page sink and compares the texts laid out on the pages with the rows
 * and lines that went in. Most tests describe a run as calls on the sink and get back one list of
 * texts per page, in reading order, with the page footer as its last entry. The last two drive a
 * sink by hand over a page store, because they look at pages after an abort or before the run has
 * finished. Expected lists are built from the same row helper that feeds the sink, so a lost,
 * doubled or misplaced text shows up as a difference.
 */
#include "engine/output/page_sink.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <vector>

#include "engine_gui/page_runs.h"
#include "engine_gui/report_runs.h"

namespace {

using engine_gui_test::kA4;
using engine_gui_test::kHeadings;
using engine_gui_test::LayOut;
using engine_gui_test::RowCells;
using engine_gui_test::RunOf;
using engine_gui_test::TableRun;

TEST(PageSinkTest, SmallReportIsOnePageInReadingOrder) {
  const auto pages = LayOut(TableRun(QStringLiteral("Sales"), 2));
  ASSERT_EQ(pages.size(), 1u);
  const QStringList expected = QStringList{"Sales", "Orders of the year"} + kHeadings +
                               RowCells(1) + RowCells(2) + QStringList{"Page 1 of 1"};
  EXPECT_EQ(pages[0], expected);
}

TEST(PageSinkTest, LongReportRepeatsHeadingsAndNumbersEveryPage) {
  const int rows = 300;
  const auto pages = LayOut(TableRun(QStringLiteral("Sales"), rows));
  // Three pages give at least one that is neither first nor last, so the loop also sees a page
  // with headings and footer but no title.
  ASSERT_GE(pages.size(), 3u);

  QStringList cells;
  for (size_t i = 0; i < pages.size(); ++i) {
    QStringList page = pages[i];
    // The title and the line below it stand on the first page alone; once they are taken off,
    // every page starts with its headings.
    if (i == 0) {
      ASSERT_EQ(page.mid(0, 2), (QStringList{"Sales", "Orders of the year"}));
      page = page.mid(2);
    }
    EXPECT_EQ(page.mid(0, kHeadings.size()), kHeadings) << "page " << i + 1;
    EXPECT_EQ(page.last(), QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()));
    // Drops the headings in front and the one footer text behind. What is left of all pages,
    // strung together, must be rows 1 to 300, so a row lost or repeated at a page break fails the
    // comparison below.
    cells += page.mid(kHeadings.size(), page.size() - kHeadings.size() - 1);
  }
  QStringList expected;
  for (int n = 1; n <= rows; ++n) expected += RowCells(n);
  EXPECT_EQ(cells, expected);
}

TEST(PageSinkTest, SubreportStandsWhereItCameAndTheTableGoesOn) {
  const auto pages = LayOut(RunOf([](rpe::ReportSink& sink) {
    sink.beginTable(kHeadings, {});
    sink.row(RowCells(1));
    // The subreport opens while the outer table is still open. Row 2 then goes on in that table,
    // and the expected list has no second set of headings before it.
    sink.beginSubreport(QStringLiteral("Order lines"));
    sink.beginTable({"Item"}, {});
    sink.row({"Pencil"});
    sink.endTable();
    sink.endSubreport();
    sink.row(RowCells(2));
    sink.endTable();
    sink.text(QStringLiteral("End of report"));
  }));
  ASSERT_EQ(pages.size(), 1u);
  const QStringList expected = QStringList{"Sales"} + kHeadings + RowCells(1) +
                               QStringList{"Order lines", "Item", "Pencil"} + RowCells(2) +
                               QStringList{"End of report", "Page 1 of 1"};
  EXPECT_EQ(pages[0], expected);
}

TEST(PageSinkTest, NoTextIsLost) {
  const QString longWord = QString(300, QLatin1Char('x'));
  const auto pages = LayOut(RunOf([&](rpe::ReportSink& sink) {
    sink.beginTable({"A", "B"}, {});
    sink.row({longWord, "short"});   // broken over lines, not cut
    sink.row({"1", "2", "3", "4"});  // more cells than headings
    sink.row({"only one"});          // fewer
    sink.endTable();
    sink.beginTable({"Nothing", "below"}, {});  // headings of an empty table still show
    sink.endTable();
    sink.row({"no table"});  // a row outside any table
  }));
  ASSERT_EQ(pages.size(), 1u);
  // The bar marks where one text ends and the next begins, so "|only one|" matches a whole text
  // and not a part of one.
  const QString all = pages[0].join(QLatin1Char('|'));
  // Joined without a separator, the pieces of the long word must follow each other directly; a
  // text of the next cell between them would break the match.
  EXPECT_TRUE(pages[0].join(QString()).contains(longWord));
  // The surplus cells 3 and 4 join cell 2 in the last column, parted by spaces.
  EXPECT_TRUE(all.contains("|2 3 4|")) << all.toStdString();
  EXPECT_TRUE(all.contains("|only one|")) << all.toStdString();
  EXPECT_TRUE(all.contains("|Nothing|below|no table|")) << all.toStdString();
}

TEST(PageSinkTest, NarrowColumnsKeepTheirTextOnOneLine) {
  // Equal shares of eight columns would break the date; the long note takes
  // what the others leave.
  const QString note =
      QStringLiteral("A note long enough to need more than one line, ").repeated(4);
  const QStringList headings{"Id", "Shipped", "C", "D", "E", "F", "G", "Note"};
  const QStringList row{"1", "2023-01-03 08:00:00", "c", "d", "e", "f", "g", note};
  const auto pages = LayOut(RunOf([&](rpe::ReportSink& sink) {
    sink.beginTable(headings, {});
    sink.row(row);
    sink.endTable();
  }));
  ASSERT_EQ(pages.size(), 1u);
  const QStringList& texts = pages[0];
  EXPECT_EQ(texts.mid(1, 8), headings);
  // Text 0 is the title and 1 to 8 are the headings, so 9 to 15 are the first seven cells. A date
  // broken over two lines would shift the entries after it.
  EXPECT_EQ(texts.mid(9, 7), row.mid(0, 7));
  // One title, eight headings, eight cells and one footer make 18 texts; more than that means the
  // note took several.
  EXPECT_GT(texts.size(), 1 + 8 + 8 + 1) << "the note is broken over lines";
}

TEST(PageSinkTest, TextLinesLongerThanAPageGoOnOnTheNext) {
  QStringList lines;
  for (int n = 0; n < 200; ++n) lines << QStringLiteral("Line %1").arg(n);
  const auto pages = LayOut(RunOf([&](rpe::ReportSink& sink) { sink.text(lines.join('\n')); }));
  ASSERT_GE(pages.size(), 2u);
  QStringList seen;
  // No table is open here, so the footer is all that has to come off a page.
  for (const QStringList& page : pages) seen += page.mid(0, page.size() - 1);
  EXPECT_EQ(seen, QStringList{"Sales"} + lines);
}

// A run that stops keeps what it laid out, the rows held back for the
// column widths included: a preview shows them.
TEST(PageSinkTest, AbortKeepsThePagesOfTheRowsGiven) {
  rpe::PageStore pages;
  rpe::PageSink sink(kA4, pages);
  ASSERT_TRUE(sink.begin(QStringLiteral("Sales")));
  sink.beginTable(kHeadings, {});
  const int rows = 200;
  for (int n = 1; n <= rows; ++n) sink.row(RowCells(n));
  sink.abort();
  ASSERT_GE(pages.count(), 2);
  const QStringList last = rpe::PageTexts(kA4, pages.page(pages.count() - 1), pages.count(), pages.count());
  // The footer is the last text, so the three before it are the cells of row 200.
  EXPECT_EQ(last.mid(last.size() - 4, 3), RowCells(rows));
}

// Pages are laid out while the run goes on, a table's columns as its first
// rows need them: a wider value that comes later is broken over lines in its
// column, and the columns stand where they stood on every page.
TEST(PageSinkTest, PagesComeWhileTheRunGoesOnAndKeepTheirColumns) {
  rpe::PageStore pages;
  rpe::PageSink sink(kA4, pages);
  ASSERT_TRUE(sink.begin(QStringLiteral("Sales")));
  sink.beginTable(kHeadings, {});
  // Enough rows to pass the look-ahead and fill a page, so the column widths are settled before
  // the wide value arrives.
  const int narrow = int(rpe::PageSink::kLookAheadRows) + 200;
  for (int n = 1; n <= narrow; ++n) sink.row(RowCells(n));
  EXPECT_GE(pages.count(), 1) << "no page before the run ends";
  const QString wide = QStringLiteral("A customer whose name is much longer than any before it came");
  sink.row({"0", wide, "1.00"});
  ASSERT_TRUE(sink.finish());

  // Collects where the third heading starts on each page. The size check below makes sure that
  // every page contributed one position.
  QList<qreal> amountsRight;
  QStringList lastPage;
  for (int i = 0; i < pages.count(); ++i) {
    const auto items = rpe::PageTextItems(kA4, pages.page(i), i + 1, pages.count());
    for (const rpe::PageTextItem& item : items)
      if (item.text == kHeadings[2]) amountsRight << item.left;
    if (i == pages.count() - 1)
      for (const rpe::PageTextItem& item : items) lastPage << item.text;
  }
  ASSERT_EQ(amountsRight.size(), pages.count());
  for (qreal left : amountsRight) EXPECT_DOUBLE_EQ(left, amountsRight[0]);
  EXPECT_FALSE(lastPage.contains(wide)) << "not broken";
  // The wide row is the last one given, so its pieces stand on the last page; joined with spaces
  // they give the name back.
  EXPECT_TRUE(lastPage.join(QLatin1Char(' ')).contains(wide)) << lastPage.join('|').toStdString();
}

}  // namespace
