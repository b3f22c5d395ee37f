#include "engine/output/page_sink.h"

#include <QFontMetricsF>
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

qreal NaturalWidth(const QFont& font, const QString& text) {
  const QFontMetricsF metrics(font);
  qreal width = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    width = std::max(width, metrics.horizontalAdvance(line));
  return width;
}

// Every column gets its natural width when it fits a fair share of what is
// left; the columns wider than that share the rest evenly.
QList<qreal> FitColumns(const QList<qreal>& natural, qreal available) {
  QList<qreal> widths(natural.size(), -1);
  qsizetype open = natural.size();
  qreal left = available;
  for (bool settled = true; settled && open > 0;) {
    settled = false;
    const qreal share = left / open;
    for (qsizetype i = 0; i < natural.size(); ++i) {
      if (widths[i] < 0 && natural[i] <= share) {
        widths[i] = natural[i];
        left -= natural[i];
        --open;
        settled = true;
      }
    }
  }
  if (open > 0) {
    for (qreal& width : widths)
      if (width < 0) width = left / open;
  } else {
    for (qreal& width : widths) width += left / widths.size();  // room to spare
  }
  return widths;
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
  widthsByHeadings_.clear();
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

void PageSink::beginTable(const QStringList& headings, const QList<Qt::Alignment>&) {
  if (failed_ || levels_.empty()) return;
  if (level().table) endTable();
  if (y_ > 0) y_ += style_.gap / 2;
  level().table = std::make_unique<Table>();
  level().table->headings = headings;
  level().table->columns = int(headings.size());
}

void PageSink::row(const QStringList& cells) {
  if (failed_ || levels_.empty()) return;
  if (!level().table) beginTable({}, {});
  Table& table = *level().table;
  if (table.columns == 0) table.columns = std::max(1, int(cells.size()));
  const QStringList fitted = FitCells(cells, table.columns);
  if (table.widths.isEmpty()) setColumnWidths(table, fitted);
  const Cells laidOut = layOutCells(style_.body, fitted, table);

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
    setColumnWidths(table, {});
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

void PageSink::setColumnWidths(Table& table, const QStringList& firstRow) {
  const QString key = QString::number(levels_.size()) + QChar(0x1f) +
                      QString::number(table.columns) + QChar(0x1f) +
                      table.headings.join(QChar(0x1f));
  const auto known = widthsByHeadings_.constFind(key);
  if (known != widthsByHeadings_.cend()) {
    table.widths = *known;
  } else {
    table.widths = naturalColumnWidths(table, firstRow);
    widthsByHeadings_.insert(key, table.widths);
  }
  table.headingsHeight =
      table.headings.isEmpty()
          ? 0
          : layOutCells(style_.heading, table.headings, table).height + style_.gap / 2;
}

QList<qreal> PageSink::naturalColumnWidths(const Table& table, const QStringList& firstRow) const {
  const int n = std::max(1, table.columns);
  QList<qreal> natural(n, 0);
  for (int i = 0; i < n; ++i) {
    if (i < table.headings.size()) natural[i] = NaturalWidth(style_.heading, table.headings[i]);
    if (i < firstRow.size())
      natural[i] = std::max(natural[i], NaturalWidth(style_.body, firstRow[i]));
    natural[i] = std::max(natural[i], style_.cellPadding);  // an empty column stays in sight
  }
  const qreal available = std::max(width() - style_.cellPadding * (n - 1), qreal(n));
  return FitColumns(natural, available);
}

PageSink::Cells PageSink::layOutCells(const QFont& font, const QStringList& texts,
                                      const Table& table) const {
  Cells cells;
  for (qsizetype i = 0; i < texts.size(); ++i) {
    auto& layout =
        cells.lines.emplace_back(std::make_unique<QTextLayout>(PrintableText(texts[i]), font));
    cells.height = std::max(cells.height, BreakLines(*layout, table.widths.value(i, 1)));
  }
  return cells;
}

void PageSink::drawCells(const Cells& cells, const Table& table) {
  qreal x = level().indent;
  for (qsizetype i = 0; i < qsizetype(cells.lines.size()); ++i) {
    cells.lines[size_t(i)]->draw(&painter_, QPointF(x, y_));
    x += table.widths.value(i, 1) + style_.cellPadding;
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
