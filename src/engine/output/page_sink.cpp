#include "engine/output/page_sink.h"

#include <algorithm>

#include "engine/output/page_layout.h"

namespace rpe {

PageSink::PageSink(const PageFormat& format, PageStore& pages)
    : format_(format),
      pages_(pages),
      style_(format.resolution),
      headingMetrics_(style_.heading),
      bodyMetrics_(style_.body) {}

bool PageSink::begin(const QString& title) {
  error_.clear();
  extents_.clear();
  levels_.assign(1, OpenTable{});
  if (spool_.begin(title)) return true;
  error_ = spool_.errorText();
  return false;
}

void PageSink::text(const QString& line) { spool_.text(line); }

void PageSink::beginTable(const QStringList& headings, const QList<Qt::Alignment>& alignments) {
  spool_.beginTable(headings, alignments);
  if (levels_.empty()) return;
  if (levels_.back().columns > 0) extentsOf(levels_.back());  // one left open, as endTable()
  levels_.back() = OpenTable{headings, int(headings.size()), QString()};
}

// A table's columns, measured first by its headings.
QList<ColumnExtent>& PageSink::extentsOf(OpenTable& table) {
  if (table.key.isEmpty()) {
    table.key = TableKey(int(levels_.size()), table.columns, table.headings);
    WidenExtents(extents_[table.key], headingMetrics_, table.headings);
  }
  return extents_[table.key];
}

void PageSink::row(const QStringList& cells) {
  spool_.row(cells);
  if (levels_.empty()) return;
  OpenTable& table = levels_.back();
  if (table.columns == 0) table.columns = std::max(1, int(cells.size()));
  WidenExtents(extentsOf(table), bodyMetrics_, FitCells(cells, table.columns));
}

void PageSink::endTable() {
  spool_.endTable();
  if (levels_.empty()) return;
  OpenTable& table = levels_.back();
  if (table.columns > 0) extentsOf(table);  // the headings of a table without rows
  table = OpenTable{};
}

void PageSink::beginSubreport(const QString& title) {
  spool_.beginSubreport(title);
  levels_.emplace_back();
}

void PageSink::endSubreport() {
  spool_.endSubreport();
  if (levels_.size() > 1) levels_.pop_back();
}

bool PageSink::finish() {
  PageLayout layout(format_, pages_, extents_);
  if (spool_.finish() && spool_.replay(layout)) return true;
  error_ = spool_.errorText();
  pages_.clear();
  return false;
}

void PageSink::abort() {
  spool_.abort();
  pages_.clear();
}

}  // namespace rpe
