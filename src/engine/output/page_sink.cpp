#include "engine/output/page_sink.h"

#include <QTextLine>
#include <algorithm>

namespace rpe {

namespace {

// Breaks `text` into lines of at most `width`, words too long for a line
// included; gives the height of all lines.
qreal BreakLines(QTextLayout& layout, qreal width) {
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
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

QString PrintableText(QString text) {
  text.remove(QLatin1Char('\r'));
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return text;
}

// Exactly `columns` cells: missing ones empty, surplus ones joined into the
// last column so that nothing is lost.
QStringList FitCells(const QStringList& cells, int columns) {
  QStringList fitted = cells.mid(0, columns);
  if (cells.size() > columns) fitted.last() = cells.mid(columns - 1).join(QLatin1Char(' '));
  while (fitted.size() < columns) fitted.append(QString());
  return fitted;
}

}  // namespace

PageSink::PageSink(const PageFormat& format, PageStore& pages)
    : format_(format),
      pages_(pages),
      style_(format.resolution),
      size_(format.paintSize()),
      bodyHeight_(std::max(size_.height() - style_.footHeight, 1.0)) {}

PageSink::~PageSink() {
  if (painter_.isActive()) painter_.end();
}

bool PageSink::begin(const QString& title) {
  failed_ = false;
  error_.clear();
  levels_.clear();
  levels_.emplace_back();
  if (!pages_.reset(&error_)) {
    failed_ = true;
    return false;
  }
  openPage();
  if (!title.isEmpty()) drawBlock(style_.title, title, style_.gap);
  return true;
}

void PageSink::text(const QString& line) {
  if (failed_ || levels_.empty()) return;
  drawBlock(style_.body, line, 0);
}

void PageSink::beginTable(const QStringList& headings) {
  if (failed_ || levels_.empty()) return;
  if (level().table) endTable();
  if (y_ > 0) y_ += style_.gap / 2;
  level().table = std::make_unique<Table>();
  level().table->headings = headings;
  level().table->columns = int(headings.size());
  if (!headings.isEmpty())
    level().table->headingsHeight =
        layOutCells(style_.heading, headings, *level().table).height + style_.gap / 2;
}

void PageSink::row(const QStringList& cells) {
  if (failed_ || levels_.empty()) return;
  if (!level().table) beginTable({});
  Table& table = *level().table;
  if (table.columns == 0) table.columns = std::max(1, int(cells.size()));
  const Cells laidOut = layOutCells(style_.body, FitCells(cells, table.columns), table);

  const qreal headings = table.headingsHeight;
  // A row taller than a page is cut at the page's end rather than never placed.
  const qreal height = std::min(laidOut.height, std::max(bodyHeight_ - headings, 1.0));
  makeRoom(table.headingsDrawn ? height : headings + height);
  if (failed_) return;
  if (!table.headingsDrawn) drawHeadings(table);
  const bool cut = height < laidOut.height;
  if (cut) {
    painter_.save();
    painter_.setClipRect(QRectF(0, y_, size_.width(), height));
  }
  drawCells(laidOut, table);
  if (cut) painter_.restore();
  y_ += height;
  table.hasRows = true;
}

void PageSink::endTable() {
  if (failed_ || levels_.empty() || !level().table) return;
  Table& table = *level().table;
  if (!table.hasRows && !table.headings.isEmpty()) {
    makeRoom(table.headingsHeight);
    if (failed_) return;
    drawHeadings(table);
  }
  level().table.reset();
  y_ += style_.gap;
}

void PageSink::beginSubreport(const QString& title) {
  if (failed_ || levels_.empty()) return;
  const qreal indent = level().indent + style_.indent;
  levels_.emplace_back();
  level().indent = indent;
  if (y_ > 0) y_ += style_.gap;
  if (!title.isEmpty()) drawBlock(style_.subreportTitle, title, style_.gap / 2);
}

void PageSink::endSubreport() {
  if (failed_ || levels_.size() < 2) return;
  levels_.pop_back();
  y_ += style_.gap;
}

bool PageSink::finish() {
  if (painter_.isActive() && !failed_) closePage();
  if (painter_.isActive()) painter_.end();
  if (failed_) pages_.clear();
  return !failed_;
}

void PageSink::abort() {
  if (painter_.isActive()) painter_.end();
  pages_.clear();
}

void PageSink::openPage() {
  picture_ = QPicture();
  painter_.begin(&picture_);
  // Record in the page's own pixels; the picture scales itself on replay.
  painter_.scale(qreal(picture_.logicalDpiX()) / format_.resolution,
                 qreal(picture_.logicalDpiY()) / format_.resolution);
  painter_.setPen(Qt::black);
  y_ = 0;
  for (Level& each : levels_) {
    if (each.table) each.table->headingsDrawn = false;
  }
}

void PageSink::closePage() {
  painter_.end();
  if (!pages_.add(picture_))
    fail(QStringLiteral("Cannot lay out the pages: writing the temporary file failed (%1)")
             .arg(pages_.errorString()));
}

void PageSink::makeRoom(qreal height) {
  if (y_ <= 0 || y_ + height <= bodyHeight_) return;
  closePage();
  if (!failed_) openPage();
}

void PageSink::drawBlock(const QFont& font, const QString& text, qreal spaceAfter) {
  QTextLayout layout(PrintableText(text), font);
  BreakLines(layout, width());
  for (int i = 0; i < layout.lineCount() && !failed_; ++i) {
    QTextLine line = layout.lineAt(i);
    makeRoom(line.height());
    if (failed_) return;
    line.draw(&painter_, QPointF(level().indent, y_ - line.y()));
    y_ += line.height();
  }
  y_ += spaceAfter;
}

qreal PageSink::columnWidth(const Table& table) const {
  const int n = std::max(1, table.columns);
  return std::max((width() - style_.cellPadding * (n - 1)) / n, 1.0);
}

PageSink::Cells PageSink::layOutCells(const QFont& font, const QStringList& texts,
                                      const Table& table) const {
  const qreal cellWidth = columnWidth(table);
  Cells cells;
  for (const QString& text : texts) {
    auto& layout =
        cells.lines.emplace_back(std::make_unique<QTextLayout>(PrintableText(text), font));
    cells.height = std::max(cells.height, BreakLines(*layout, cellWidth));
  }
  return cells;
}

void PageSink::drawCells(const Cells& cells, const Table& table) {
  const qreal step = columnWidth(table) + style_.cellPadding;
  qreal x = level().indent;
  for (const auto& layout : cells.lines) {
    layout->draw(&painter_, QPointF(x, y_));
    x += step;
  }
}

void PageSink::drawHeadings(Table& table) {
  table.headingsDrawn = true;
  if (table.headings.isEmpty()) return;
  const Cells headings = layOutCells(style_.heading, table.headings, table);
  drawCells(headings, table);
  y_ += headings.height + style_.gap / 4;
  painter_.save();
  painter_.setPen(QPen(Qt::black, style_.ruleWidth));
  painter_.drawLine(QPointF(level().indent, y_), QPointF(size_.width(), y_));
  painter_.restore();
  y_ += style_.gap / 4;
}

void PageSink::fail(const QString& message) {
  if (failed_) return;
  failed_ = true;
  error_ = message;
}

}  // namespace rpe
