#pragma once
#include <QHash>
#include <QPainter>
#include <QPicture>
#include <QStringList>
#include <QTextLayout>
#include <memory>
#include <vector>

#include "engine/output/page_format.h"
#include "engine/output/page_store.h"
#include "engine/output/page_style.h"
#include "engine/output/report_sink.h"

namespace rpe {

// Lays a report out on pages: its title on the first page, text lines, tables
// with their headings repeated on every page, subreports indented in their
// place. Finished pages go to a PageStore; the foot with the page number is
// painted when a page is shown or printed (PaintPage), once the count is known.
class PageSink : public ReportSink {
 public:
  PageSink(const PageFormat& format, PageStore& pages);
  ~PageSink() override;

  bool begin(const QString& title) override;
  void text(const QString& line) override;
  void beginTable(const QStringList& headings, const QList<Qt::Alignment>& alignments) override;
  void row(const QStringList& cells) override;
  void endTable() override;
  void beginSubreport(const QString& title) override;
  void endSubreport() override;
  bool finish() override;
  void abort() override;
  QString errorText() const override { return error_; }

 private:
  struct Table {
    QStringList headings;
    int columns = 0;
    QList<qreal> widths;         // set by the first row, or by the headings alone
    qreal headingsHeight = 0;    // the headings with their rule
    bool headingsDrawn = false;  // on the current page, since the last break
    bool hasRows = false;
  };
  // One per subreport level; the report itself is level 0.
  struct Level {
    qreal indent = 0;
    std::unique_ptr<Table> table;
  };

  void openPage();
  void closePage();
  // Starts a new page unless `height` still fits on this one (or the page is empty).
  void makeRoom(qreal height);
  void drawBlock(const QFont& font, const QString& text, qreal spaceAfter);
  struct Cells {
    std::vector<std::unique_ptr<QTextLayout>> lines;
    qreal height = 0;
  };
  // Shares the width among the columns: narrow ones get what they need, wide
  // ones share the rest. Only what the table starts with is known when its
  // headings are drawn, so its first row stands for the others; a table with
  // the same headings at the same level (a subreport for each record) keeps
  // the columns of the first so that they line up.
  void setColumnWidths(Table& table, const QStringList& firstRow);
  QList<qreal> naturalColumnWidths(const Table& table, const QStringList& firstRow) const;
  Cells layOutCells(const QFont& font, const QStringList& texts, const Table& table) const;
  void drawCells(const Cells& cells, const Table& table);
  void drawHeadings(Table& table);
  Level& level() { return levels_.back(); }
  qreal width() const { return size_.width() - levels_.back().indent; }
  void fail(const QString& message);

  PageFormat format_;
  PageStore& pages_;
  PageStyle style_;
  QSizeF size_;
  qreal bodyHeight_;
  std::vector<Level> levels_;
  QHash<QString, QList<qreal>> widthsByHeadings_;
  QPicture picture_;
  QPainter painter_;
  qreal y_ = 0;
  bool failed_ = false;
  QString error_;
};

}  // namespace rpe
