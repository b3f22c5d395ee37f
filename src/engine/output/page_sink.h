#pragma once
#include <vector>

#include "engine/output/column_fit.h"
#include "engine/output/page_format.h"
#include "engine/output/page_store.h"
#include "engine/output/page_style.h"
#include "engine/output/report_spool.h"

namespace rpe {

// A report on pages. The run's content is kept aside while the widths of
// every table's values are measured; once the run is complete, PageLayout
// lays it out in columns that fit all of them.
class PageSink : public ReportSink {
 public:
  PageSink(const PageFormat& format, PageStore& pages);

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
  // The table open at a subreport level, as PageLayout will see it.
  struct OpenTable {
    QStringList headings;
    int columns = 0;  // 0 until a table without headings has its first row
    QString key;      // once the columns are known
  };
  QList<ColumnExtent>& extentsOf(OpenTable& table);

  PageFormat format_;
  PageStore& pages_;
  PageStyle style_;
  QFontMetricsF headingMetrics_, bodyMetrics_;
  ReportSpool spool_;
  TableExtents extents_;
  std::vector<OpenTable> levels_;  // the report itself is level 0
  QString error_;
};

}  // namespace rpe
