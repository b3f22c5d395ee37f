#include "engine/output/page_layout.h"

#include <QTextLine>
#include <algorithm>

namespace rpe {

namespace {

// Breaks `text` into lines of at most `width`, at word boundaries where it
// can, inside a word only when the word alone is wider; gives the height of
// all lines.
qreal BreakLines(QTextLayout& layout, qreal width, Qt::Alignment alignment) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  option.setAlignment(alignment);
  layout.setTextOption(option);
  layout.beginLayout();
  qreal height = 0;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
  return height;
}

}  // namespace

PageLayout::PageLayout(const PageFormat& format, PageStore& pages, const TableExtents& extents)
    : format_(format),
      pages_(pages),
      extents_(extents),
      style_(format.resolution),
      size_(format.paintSize()),
      bodyHeight_(std::max(size_.height() - style_.footHeight, 1.0)) {}

PageLayout::~PageLayout() {
  if (painter_.isActive()) painter_.end();
}

bool PageLayout::begin(const QString& title) {
  failed_ = false;
  error_.clear();
  levels_.clear();
  levels_.emplace_back();
  kept_.clear();
  widths_.clear();
  space_ = 0;
  if (!pages_.reset(&error_)) {
    failed_ = true;
    return false;
  }
  openPage();
  if (!title.isEmpty()) drawBlock(style_.title, title, style_.gap);
  return true;
}

void PageLayout::text(const QString& line) {
  if (failed_ || levels_.empty()) return;
  drawBlock(style_.body, line, 0);
}

void PageLayout::beginTable(const QStringList& headings, const QList<Qt::Alignment>& alignments) {
  if (failed_ || levels_.empty()) return;
  if (level().table) endTable();
  space_ += style_.gap / 2;
  level().table = std::make_unique<Table>();
  level().table->headings = headings;
  level().table->alignments = alignments;
  level().table->columns = int(headings.size());
}

void PageLayout::row(const QStringList& cells) {
  if (failed_ || levels_.empty()) return;
  if (!level().table) beginTable({}, {});
  Table& table = *level().table;
  if (table.columns == 0) table.columns = std::max(1, int(cells.size()));
  if (table.widths.isEmpty()) setColumnWidths(table);
  const Cells laidOut = layOutCells(style_.body, FitCells(cells, table.columns), table);

  place(table.headingsDrawn ? laidOut.height : table.headingsHeight + laidOut.height);
  if (failed_) return;
  if (!table.headingsDrawn) drawHeadings(level());
  // A row taller than the rest of the page is cut at the page's end rather than never placed.
  const qreal height = std::min(laidOut.height, std::max(bodyHeight_ - y_, 1.0));
  const bool cut = height < laidOut.height;
  if (cut) {
    painter_.save();
    painter_.setClipRect(QRectF(0, y_, size_.width(), height));
  }
  drawCells(laidOut, table, level().indent);
  if (cut) painter_.restore();
  y_ += height;
  table.hasRows = true;
}

void PageLayout::endTable() {
  if (failed_ || levels_.empty() || !level().table) return;
  Table& table = *level().table;
  if (!table.hasRows && !table.headings.isEmpty()) {
    setColumnWidths(table);
    place(table.headingsHeight);
    if (failed_) return;
    drawHeadings(level());
  }
  level().table.reset();
  space_ += style_.gap;
}

void PageLayout::beginSubreport(const QString& title) {
  if (failed_ || levels_.empty()) return;
  const qreal indent = level().indent + style_.indent;
  levels_.emplace_back();
  level().indent = indent;
  space_ += style_.gap;
  if (title.isEmpty()) return;
  Kept kept;
  kept.title = std::make_unique<QTextLayout>(PrintableText(title), style_.subreportTitle);
  kept.height = BreakLines(*kept.title, width(), Qt::AlignLeft) + style_.gap / 2;
  // A title that needs most of a page goes on by itself, line by line.
  if (kept.height > bodyHeight_ / 2) {
    drawBlock(style_.subreportTitle, title, style_.gap / 2);
    return;
  }
  kept.indent = indent;
  kept.spaceBefore = space_;
  space_ = 0;
  kept_.push_back(std::move(kept));
}

void PageLayout::endSubreport() {
  if (failed_ || levels_.size() < 2) return;
  if (!kept_.empty()) place(0);  // a title with nothing under it
  levels_.pop_back();
  space_ += style_.gap;
}

bool PageLayout::finish() {
  if (painter_.isActive() && !failed_) closePage();
  if (painter_.isActive()) painter_.end();
  if (failed_) pages_.clear();
  return !failed_;
}

void PageLayout::openPage() {
  picture_ = QPicture();
  painter_.begin(&picture_);
  // Record in the page's own pixels; the picture scales itself on replay.
  painter_.scale(qreal(picture_.logicalDpiX()) / format_.resolution,
                 qreal(picture_.logicalDpiY()) / format_.resolution);
  painter_.setPen(Qt::black);
  y_ = 0;
  pageHasContent_ = false;
  // Tables that go on from the page before show their headings first.
  for (Level& each : levels_) {
    if (!each.table) continue;
    each.table->headingsDrawn = false;
    if (each.table->hasRows) drawHeadings(each);
  }
}

void PageLayout::closePage() {
  painter_.end();
  if (!pages_.add(picture_))
    fail(QStringLiteral("Cannot lay out the pages: writing the temporary file failed (%1)")
             .arg(pages_.errorString()));
}

void PageLayout::place(qreal height) {
  // The kept titles and the block go on one page; the space before the first
  // of them is the one that gives way.
  qreal lead = space_;
  const qreal between = kept_.empty() ? 0 : space_;
  qreal together = height;
  if (!kept_.empty()) {
    lead = kept_.front().spaceBefore;
    together += kept_.front().height + space_;
    for (size_t i = 1; i < kept_.size(); ++i) together += kept_[i].spaceBefore + kept_[i].height;
  }
  if (pageHasContent_ && y_ + together > bodyHeight_) {
    closePage();
    if (failed_) return;
    openPage();
  } else if (pageHasContent_) {
    y_ += std::clamp(bodyHeight_ - together - y_, 0.0, lead);
  }
  drawKept();
  y_ += between;
  space_ = 0;
  pageHasContent_ = true;
}

void PageLayout::drawKept() {
  for (size_t i = 0; i < kept_.size(); ++i) {
    if (i > 0) y_ += kept_[i].spaceBefore;
    kept_[i].title->draw(&painter_, QPointF(kept_[i].indent, y_));
    y_ += kept_[i].height;
  }
  kept_.clear();
}

void PageLayout::drawBlock(const QFont& font, const QString& text, qreal spaceAfter) {
  QTextLayout layout(PrintableText(text), font);
  BreakLines(layout, width(), Qt::AlignLeft);
  for (int i = 0; i < layout.lineCount() && !failed_; ++i) {
    QTextLine line = layout.lineAt(i);
    place(line.height());
    if (failed_) return;
    line.draw(&painter_, QPointF(level().indent, y_ - line.y()));
    y_ += line.height();
  }
  space_ += spaceAfter;
}

void PageLayout::setColumnWidths(Table& table) {
  const int n = std::max(1, table.columns);
  const QString key = TableKey(int(levels_.size()), n, table.headings);
  // The tables of one subreport keep the columns its first one got.
  auto known = widths_.constFind(key);
  if (known == widths_.cend()) {
    QList<ColumnExtent> extents = extents_.value(key);
    extents.resize(n);
    for (ColumnExtent& extent : extents) {  // an empty column stays in sight
      extent.line = std::max(extent.line, style_.cellPadding);
      extent.word = std::max(extent.word, style_.cellPadding);
    }
    const qreal available = std::max(width() - style_.cellPadding * (n - 1), qreal(n));
    known = widths_.insert(key, FitColumns(extents, available));
  }
  table.widths = *known;
  table.headingsHeight =
      table.headings.isEmpty()
          ? 0
          : layOutCells(style_.heading, table.headings, table).height + style_.gap / 2;
}

PageLayout::Cells PageLayout::layOutCells(const QFont& font, const QStringList& texts,
                                          const Table& table) const {
  Cells cells;
  for (qsizetype i = 0; i < texts.size(); ++i) {
    auto& layout =
        cells.lines.emplace_back(std::make_unique<QTextLayout>(PrintableText(texts[i]), font));
    const Qt::Alignment alignment = table.alignments.value(i, Qt::AlignLeft);
    cells.height = std::max(cells.height, BreakLines(*layout, table.widths.value(i, 1), alignment));
  }
  return cells;
}

void PageLayout::drawCells(const Cells& cells, const Table& table, qreal indent) {
  qreal x = indent;
  for (qsizetype i = 0; i < qsizetype(cells.lines.size()); ++i) {
    cells.lines[size_t(i)]->draw(&painter_, QPointF(x, y_));
    x += table.widths.value(i, 1) + style_.cellPadding;
  }
}

void PageLayout::drawHeadings(Level& level) {
  Table& table = *level.table;
  table.headingsDrawn = true;
  if (table.headings.isEmpty()) return;
  const Cells headings = layOutCells(style_.heading, table.headings, table);
  drawCells(headings, table, level.indent);
  y_ += headings.height + style_.gap / 4;
  painter_.save();
  painter_.setPen(QPen(Qt::black, style_.ruleWidth));
  painter_.drawLine(QPointF(level.indent, y_), QPointF(size_.width(), y_));
  painter_.restore();
  y_ += style_.gap / 4;
}

void PageLayout::fail(const QString& message) {
  if (failed_) return;
  failed_ = true;
  error_ = message;
}

}  // namespace rpe
