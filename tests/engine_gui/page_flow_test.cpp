// Pages that read like a printed report, checked by where the texts stand:
// aligned columns as wide as their content, words whole, headings with their
// rows and at the top of each page a table goes on, the footer with the records.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QRegularExpression>
#include <QSet>
#include <QTextBoundaryFinder>

#include "engine/output/page_style.h"
#include "engine_gui/page_runs.h"
#include "engine_gui/sample_pages.h"

namespace {

using engine_gui_test::kA4;
using engine_gui_test::LayOutItems;
using engine_gui_test::RunOf;
using Page = std::vector<rpe::PageTextItem>;
using Pages = std::vector<Page>;

const QList<Qt::Alignment> kRightLeftRight{Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight};
const QStringList kItemHeadings{"Item", "Product"};

// Where `text` stands on `page`, from `from` on; -1 when it is not there.
int IndexOf(const Page& page, const QString& text, int from = 0) {
  for (int i = from; i < int(page.size()); ++i)
    if (page[size_t(i)].text == text) return i;
  return -1;
}

// Every index on `page` where `texts` stand one after the other.
std::vector<int> RunsOf(const Page& page, const QStringList& texts) {
  std::vector<int> starts;
  for (int i = 0; i + int(texts.size()) <= int(page.size()); ++i) {
    bool all = true;
    for (int k = 0; k < int(texts.size()) && all; ++k) all = page[size_t(i + k)].text == texts[k];
    if (all) starts.push_back(i);
  }
  return starts;
}

// The number in a row's first cell, its id, for rows made by Row().
QStringList Row(int n) { return {QString::number(n), QStringLiteral("Customer %1").arg(n), QString::number(n * 10.5, 'f', 2)}; }

TEST(PageFlowTest, ColumnsAlignAsTheirValues) {
  const QStringList headings{"Id", "Customer", "Amount"};
  const QList<QStringList> rows{{"1", "Anna", "0.75"}, {"1000", "Bob & Sons, a longer name", "12345.50"}, {"22", "C", "3.00"}};
  const Pages pages = LayOutItems(RunOf([&](rpe::ReportSink& sink) {
    sink.beginTable(headings, kRightLeftRight);
    for (const QStringList& row : rows) sink.row(row);
    sink.endTable();
  }));
  ASSERT_EQ(pages.size(), 1u);
  const Page& page = pages[0];
  for (int column = 0; column < 3; ++column) {
    QList<const rpe::PageTextItem*> cells{&page[size_t(IndexOf(page, headings[column]))]};
    for (const QStringList& row : rows) cells << &page[size_t(IndexOf(page, row[column]))];
    const bool right = kRightLeftRight[column] == Qt::AlignRight;
    for (const rpe::PageTextItem* cell : cells) {
      const qreal edge = right ? cell->right : cell->left;
      const qreal first = right ? cells[0]->right : cells[0]->left;
      EXPECT_NEAR(edge, first, 0.5) << cell->text.toStdString() << " in column " << column;
    }
  }
}

// The pieces of `text` between the places where a line may break: at white
// space, and where the line-breaking rules allow (single characters of
// scripts written without spaces).
QStringList Words(const QString& text) {
  QStringList words;
  for (const QString& spaced : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, spaced);
    for (qsizetype start = 0, end = breaks.toNextBoundary(); end > 0; start = end, end = breaks.toNextBoundary())
      words << spaced.mid(start, end - start);
  }
  return words;
}

// Every word on the pages is one of the words the run gave: none is broken,
// as each fits its column.
class WordCollector : public rpe::ReportSink {
 public:
  QSet<QString> words;
  bool begin(const QString& title) override { return add({title}); }
  void text(const QString& line) override { add({line}); }
  void beginTable(const QStringList& headings, const QList<Qt::Alignment>&) override { add(headings); }
  void row(const QStringList& cells) override { add(cells); }
  void endTable() override {}
  void beginSubreport(const QString& title) override { add({title}); }
  void endSubreport() override {}
  bool finish() override { return true; }
  void abort() override {}
  QString errorText() const override { return {}; }

 private:
  bool add(const QStringList& texts) {
    for (const QString& text : texts)
      for (const QString& word : Words(text)) words.insert(word);
    return true;
  }
};

void ExpectWholeWords(const rpe::ReportRun& run) {
  WordCollector collector;
  engine_gui_test::NoMonitor monitor;
  rpe::RunToEnd(run, collector, monitor);
  const Pages pages = LayOutItems(run);
  for (size_t p = 0; p < pages.size(); ++p)
    for (size_t i = 0; i + 1 < pages[p].size(); ++i)  // the foot is the page's own
      for (const QString& word : Words(pages[p][i].text))
        EXPECT_TRUE(collector.words.contains(word)) << "page " << p + 1 << ": " << word.toStdString();
}

TEST(PageFlowTest, WordsAreWholeWhenTheColumnCanHoldThem) {
  // Values wider than the first row's come later.
  ExpectWholeWords(RunOf([](rpe::ReportSink& sink) {
    sink.beginTable({"Id", "City", "Total", "Note"}, {Qt::AlignRight, Qt::AlignLeft, Qt::AlignRight});
    sink.row({"1", "Berlin", "0.75", ""});
    sink.row({"2", "München", "172.83", "Zustellung nach 18 Uhr"});
    sink.row({"3", "København", "100000.00", "Bitte klingeln"});
    sink.endTable();
  }));
  // A table left open when the next begins shows its headings whole.
  ExpectWholeWords(RunOf([](rpe::ReportSink& sink) {
    sink.beginTable({"Customer since", "Shipped"}, {});
    sink.beginTable({"Id"}, {});
    sink.row({"1"});
    sink.endTable();
  }));
  ExpectWholeWords(engine_gui_test::SampleRun());
}

TEST(PageFlowTest, ColumnsAreAsWideAsTheirValuesWhenThePageHoldsThem) {
  const QList<QStringList> rows{{"1", "A", "1.00"},
                                {"2", "A customer whose name is long enough to need half of the page", "123456.78"}};
  const Pages pages = LayOutItems(RunOf([&](rpe::ReportSink& sink) {
    sink.beginTable({"Id", "Customer", "Amount"}, kRightLeftRight);
    for (const QStringList& row : rows) sink.row(row);
    sink.endTable();
  }));
  ASSERT_EQ(pages.size(), 1u);
  for (const QStringList& row : rows)
    for (const QString& cell : row) {
      EXPECT_GE(IndexOf(pages[0], cell), 0) << cell.toStdString() << " on one line";
    }
}

// A value alone in its column stands on one line, whatever its script:
// it is measured as it is laid out, kerning and ligatures included.
TEST(PageFlowTest, AColumnHoldsItsWidestValueOnOneLine) {
  const QStringList values{QStringLiteral("AVAWAY Tyrone, Wolff & Töchter, office affine"),
                           QStringLiteral("Ωμέγα Αθήνα"), QStringLiteral("Москва, улица Тверская"),
                           QStringLiteral("-12345.67"), QStringLiteral("北京市朝阳区"), QStringLiteral("שלום עולם")};
  const Pages pages = LayOutItems(RunOf([&](rpe::ReportSink& sink) {
    for (int i = 0; i < values.size(); ++i) {
      sink.beginTable({QString::number(i)}, {});  // a table, and columns, of its own
      sink.row({values[i]});
      sink.endTable();
    }
  }));
  ASSERT_EQ(pages.size(), 1u);
  for (const QString& value : values) EXPECT_GE(IndexOf(pages[0], value), 0) << value.toStdString() << " broken";
}

// Rows enough to fill a page up to any point, then a subreport: its title,
// headings and first row are on one page whatever the filling.
TEST(PageFlowTest, SubreportTitleStaysWithItsFirstRow) {
  for (int filling = 40; filling <= 80; ++filling) {
    const Pages pages = LayOutItems(RunOf([&](rpe::ReportSink& sink) {
      sink.beginTable({"Id", "Customer", "Amount"}, kRightLeftRight);
      for (int n = 1; n <= filling; ++n) sink.row(Row(n));
      sink.beginSubreport(QStringLiteral("Lines of the order"));
      sink.beginTable(kItemHeadings, {});
      sink.row({"1", "Pencil"});
      sink.row({"2", "Paper"});
      sink.endTable();
      sink.endSubreport();
      sink.endTable();
    }));
    for (const Page& page : pages) {
      const int title = IndexOf(page, QStringLiteral("Lines of the order"));
      if (title < 0) continue;
      EXPECT_EQ(RunsOf(page, kItemHeadings + QStringList{"1", "Pencil"}), std::vector<int>{title + 1})
          << filling << " rows before the subreport";
    }
  }
}

// A long table of records, each with a subreport: every page after the first
// starts with the table's headings, and they stand nowhere else; a page that
// goes on with a subreport's rows has its headings too.
TEST(PageFlowTest, HeadingsStandAtTheTopOfEachPageTheTableGoesOn) {
  const QStringList headings{"Id", "Customer", "Amount"};
  for (int lines : {1, 3, 7}) {
    const Pages pages = LayOutItems(RunOf([&](rpe::ReportSink& sink) {
      sink.beginTable(headings, kRightLeftRight);
      for (int n = 1; n <= 60; ++n) {
        sink.row(Row(n));
        sink.beginSubreport(QStringLiteral("Lines"));
        sink.beginTable(kItemHeadings, {});
        for (int line = 1; line <= lines; ++line) sink.row({QStringLiteral("#%1").arg(line), "Pencil"});
        sink.endTable();
        sink.endSubreport();
      }
      sink.endTable();
    }));
    ASSERT_GE(pages.size(), 2u) << lines;
    for (size_t p = 0; p < pages.size(); ++p) {
      const Page& page = pages[p];
      EXPECT_EQ(RunsOf(page, headings), std::vector<int>{p == 0 ? 1 : 0}) << "page " << p + 1 << ", lines " << lines;
      const int firstLine = IndexOf(page, QStringLiteral("#%1").arg(lines));
      const int product = IndexOf(page, "Product");
      if (firstLine >= 0) {
        EXPECT_TRUE(product >= 0 && product < firstLine) << "a subreport's rows under its headings, page " << p + 1;
      }
      for (int start : RunsOf(page, kItemHeadings)) {
        EXPECT_TRUE((start > 0 && page[size_t(start - 1)].text == "Lines") || (p > 0 && start == int(headings.size())))
            << "a subreport's headings under its title or at the page's top; page " << p + 1;
      }
    }
  }
}

// The report footer's line goes on the page of the last record whenever the
// line fits below it, spacing or not.
TEST(PageFlowTest, ReportFooterStaysWithTheLastRecordsWhenItFits) {
  const rpe::PageStyle style(kA4.resolution);
  const qreal toPoints = 72.0 / kA4.resolution;
  const QFontMetricsF body(style.body);
  const qreal bodyBottom = kA4.paintSize().height() * toPoints - style.footHeight * toPoints;
  for (bool subreport : {false, true}) {
    for (int rows = 50; rows <= 130; ++rows) {
      const Pages pages = LayOutItems(RunOf([&](rpe::ReportSink& sink) {
        sink.beginTable({"Id", "Customer", "Amount"}, kRightLeftRight);
        for (int n = 1; n <= rows; ++n) sink.row(Row(n));
        if (subreport) {
          sink.beginSubreport(QStringLiteral("Lines"));
          sink.beginTable(kItemHeadings, {});
          sink.row({"last", "Pencil"});
          sink.endTable();
          sink.endSubreport();
        }
        sink.endTable();
        sink.text(QStringLiteral("End of the report"));
      }));
      const QString last = subreport ? QStringLiteral("last") : QString::number(rows);
      const Page& final = pages.back();
      const bool alone = IndexOf(final, last) < 0;
      if (!alone) continue;
      ASSERT_GE(pages.size(), 2u);
      const Page& before = pages[pages.size() - 2];
      const int index = IndexOf(before, last);
      ASSERT_GE(index, 0);
      const qreal bottom = before[size_t(index)].baseline + body.descent() * toPoints;
      EXPECT_GT(bottom + body.height() * toPoints, bodyBottom)
          << rows << " rows" << (subreport ? " and a subreport" : "") << ": the footer fits under them";
    }
  }
}

}  // namespace
