/*
 * Queues a report's calls in order and hands them to PageLayout later, measuring table rows as
 * they arrive. The extents_ that the layout reads therefore already cover rows it has not been
 * given. The queue drains from the front once it holds too many rows, and completely when the run
 * ends. levels_ follows the subreport nesting of the incoming calls, ahead of what the layout has
 * reached. begin() must succeed first, as hold() drops everything until then.
 */
#include "engine/output/page_sink.h"

#include <algorithm>

namespace rpe {

// The order of the members matters: layout_ keeps a reference to extents_, and both measures take
// their fonts from layout_.
PageSink::PageSink(const PageFormat& format, PageStore& pages)
    : layout_(format, pages, extents_),
      headingWidths_(layout_.style().heading),
      bodyWidths_(layout_.style().body) {}

bool PageSink::begin(const QString& title) {
  error_.clear();
  extents_.clear();
  held_.clear();
  heldRows_ = 0;
  levels_.assign(1, OpenTable{});
  begun_ = layout_.begin(title);
  if (!begun_) error_ = layout_.errorText();
  return begun_;
}

void PageSink::text(const QString& line) { hold({Kind::Text, {line}, {}}); }

void PageSink::beginTable(const QStringList& headings, const QList<Qt::Alignment>& alignments) {
  hold({Kind::Table, headings, alignments});
  if (levels_.empty()) return;
  if (levels_.back().columns > 0) extentsOf(levels_.back());  // one left open, as endTable()
  levels_.back() = OpenTable{headings, int(headings.size()), QString()};
}

// A table's columns, measured first by its headings.
QList<ColumnExtent>& PageSink::extentsOf(OpenTable& table) {
  // Tables with the same level, column count and headings share one entry; an empty key means this
  // table's headings are not measured yet.
  if (table.key.isEmpty()) {
    table.key = TableKey(int(levels_.size()), table.columns, table.headings);
    headingWidths_.widen(extents_[table.key], table.headings);
  }
  return extents_[table.key];
}

void PageSink::row(const QStringList& cells) {
  if (!levels_.empty()) {
    OpenTable& table = levels_.back();
    if (table.columns == 0) table.columns = std::max(1, int(cells.size()));
    // Measure before hold(), which may lay out a first row at once: when row 101 arrives, row 1
    // goes out with widths that count all 101.
    bodyWidths_.widen(extentsOf(table), FitCells(cells, table.columns));
  }
  hold({Kind::Row, cells, {}});
}

void PageSink::endTable() {
  hold({Kind::EndTable, {}, {}});
  if (levels_.empty()) return;
  OpenTable& table = levels_.back();
  if (table.columns > 0) extentsOf(table);  // the headings of a table without rows
  table = OpenTable{};
}

void PageSink::beginSubreport(const QString& title) {
  hold({Kind::Subreport, {title}, {}});
  levels_.emplace_back();
}

void PageSink::endSubreport() {
  hold({Kind::EndSubreport, {}, {}});
  if (levels_.size() > 1) levels_.pop_back();
}

void PageSink::hold(Held held) {
  if (!begun_) return;
  if (held.kind == Kind::Row) ++heldRows_;
  held_.push_back(std::move(held));
  if (heldRows_ > kLookAheadRows) release(kLookAheadRows);
}

void PageSink::release(qsizetype rows) {
  while (!held_.empty() && heldRows_ > rows) {
    const Held held = std::move(held_.front());
    held_.pop_front();
    switch (held.kind) {
      case Kind::Text:
        layout_.text(held.texts.value(0));
        break;
      case Kind::Table:
        layout_.beginTable(held.texts, held.alignments);
        break;
      case Kind::Row:
        --heldRows_;
        layout_.row(held.texts);
        break;
      case Kind::EndTable:
        layout_.endTable();
        break;
      case Kind::Subreport:
        layout_.beginSubreport(held.texts.value(0));
        break;
      case Kind::EndSubreport:
        layout_.endSubreport();
        break;
    }
  }
}

bool PageSink::finish() {
  if (!begun_) return false;
  begun_ = false;
  // No row count is below -1, so this also hands over what follows the last row.
  release(-1);
  if (layout_.finish()) return true;
  error_ = layout_.errorText();
  return false;
}

void PageSink::abort() {
  if (!begun_) return;
  begun_ = false;
  release(-1);
  layout_.finish();
}

}  // namespace rpe
