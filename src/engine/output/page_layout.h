#pragma once
#include <QPainter>
#include <QPicture>
#include <QStringList>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "engine/output/column_fit.h"
#include "engine/output/page_format.h"
#include "engine/output/page_store.h"
#include "engine/output/page_style.h"

namespace rpe {

// Lays a report out on pages as a printed report reads: its title on the
// first page, text lines, tables in columns as wide as `extents` says their
// values are when their first row is laid out (and the same for every
// table of that subreport after), numbers to the right, subreports indented in their place. A
// subreport's title goes with its first rows, a table's headings with its
// first row and again at the top of every page the table goes on; spacing
// gives way at the end of a page rather than push a line onto the next.
// Finished pages go to a PageStore; the foot with the page number is painted
// when a page is shown or printed (PaintPage), once the count is known.
// PageSink feeds it in a report's reading order (see ReportSink).
class PageLayout {
 public:
  PageLayout(const PageFormat& format, PageStore& pages, const TableExtents& extents);
  ~PageLayout();
  PageLayout(const PageLayout&) = delete;
  PageLayout& operator=(const PageLayout&) = delete;

  bool begin(const QString& title);
  void text(const QString& line);
  void beginTable(const QStringList& headings, const QList<Qt::Alignment>& alignments);
  void row(const QStringList& cells);
  void endTable();
  void beginSubreport(const QString& title);
  void endSubreport();
  // Ends the last page; false (with errorText) when the pages cannot be kept.
  bool finish();
  QString errorText() const { return error_; }
  const PageStyle& style() const { return style_; }

 private:
  struct Table {
    QStringList headings;
    QList<Qt::Alignment> alignments;
    int columns = 0;
    QList<qreal> widths;         // set by the first row, or by the headings alone
    qreal headingsHeight = 0;    // the headings with their rule
    bool headingsDrawn = false;  // on the current page
    bool hasRows = false;
  };
  // One per subreport level; the report itself is level 0.
  struct Level {
    qreal indent = 0;
    std::unique_ptr<Table> table;
  };
  // A subreport's title, waiting to go on the page with what follows it.
  struct Kept {
    std::unique_ptr<QTextLayout> title;
    qreal indent = 0;
    qreal spaceBefore = 0;
    qreal height = 0;  // with the space after it
  };
  struct Cells {
    std::vector<std::unique_ptr<QTextLayout>> lines;
    qreal height = 0;
  };

  void openPage();
  void closePage();
  // Makes room for a block of `height` after the kept titles: a new page
  // unless they fit on this one, or the page holds nothing yet but repeated
  // headings; then draws the kept titles.
  void place(qreal height);
  void drawKept();
  void drawBlock(const QFont& font, const QString& text, qreal spaceAfter);
  void setColumnWidths(Table& table);
  Cells layOutCells(const QFont& font, const QStringList& texts, const Table& table) const;
  void drawCells(const Cells& cells, const Table& table, qreal indent);
  void drawHeadings(Level& level);
  Level& level() { return levels_.back(); }
  qreal width() const { return size_.width() - levels_.back().indent; }
  void fail(const QString& message);

  PageFormat format_;
  PageStore& pages_;
  const TableExtents& extents_;
  QHash<QString, QList<qreal>> widths_;  // by TableKey, once laid out
  PageStyle style_;
  QSizeF size_;
  qreal bodyHeight_;
  std::vector<Level> levels_;
  std::vector<Kept> kept_;
  QPicture picture_;
  QPainter painter_;
  qreal y_ = 0;
  qreal space_ = 0;  // before the next block, dropped at the top of a page
  bool pageHasContent_ = false;
  bool failed_ = false;
  QString error_;
};

}  // namespace rpe
