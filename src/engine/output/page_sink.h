#pragma once
#include <deque>
#include <vector>

#include "engine/output/column_fit.h"
#include "engine/output/page_format.h"
#include "engine/output/page_layout.h"
#include "engine/output/page_store.h"
#include "engine/output/report_sink.h"

namespace rpe {

// A report on pages, laid out as the run goes. The content is held back for
// kLookAheadRows rows, so that a table's columns, which get their widths when
// its first row is laid out, fit the values of the rows that follow it; a
// later value too wide for its column is broken over lines.
class PageSink : public ReportSink {
 public:
  static constexpr qsizetype kLookAheadRows = 100;

  PageSink(const PageFormat& format, PageStore& pages);

  bool begin(const QString& title) override;
  void text(const QString& line) override;
  void beginTable(const QStringList& headings, const QList<Qt::Alignment>& alignments) override;
  void row(const QStringList& cells) override;
  void endTable() override;
  void beginSubreport(const QString& title) override;
  void endSubreport() override;
  bool finish() override;
  // Lays out what was held back and ends the last page: the pages of a run
  // that stopped stay in the store, for a preview to show.
  void abort() override;
  QString errorText() const override { return error_; }

 private:
  enum class Kind : quint8 { Text, Table, Row, EndTable, Subreport, EndSubreport };
  struct Held {
    Kind kind;
    QStringList texts;  // a text or title is the one text
    QList<Qt::Alignment> alignments;
  };
  // The table open at a subreport level, as PageLayout will see it.
  struct OpenTable {
    QStringList headings;
    int columns = 0;  // 0 until a table without headings has its first row
    QString key;      // once the columns are known
  };
  QList<ColumnExtent>& extentsOf(OpenTable& table);
  void hold(Held held);
  // Hands what was held back to the layout, until no more than `rows` rows are left.
  void release(qsizetype rows);

  TableExtents extents_;
  PageLayout layout_;
  ColumnMeasure headingWidths_, bodyWidths_;
  std::vector<OpenTable> levels_;  // the report itself is level 0
  std::deque<Held> held_;
  qsizetype heldRows_ = 0;
  bool begun_ = false;
  QString error_;
};

}  // namespace rpe
