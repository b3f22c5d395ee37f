/*
 * Scrolls and paints a column of pages of one size, so a page's place is its index times
 * pageStep() and nothing is kept per page. Sizes and scroll ranges follow from the format, the
 * viewport and the zoom level; after a change to one of them updateScrollBars() runs before
 * showPage(). The current page is set by showPage() or, when the user scrolls, by
 * scrollContentsBy().
 */
#include "engine/window/page_view.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "engine/output/page_painter.h"

namespace rpe {

namespace {
constexpr int kGap = 12;  // around and between pages, in pixels
}

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);  // so "page width" does not flicker
  setBackgroundRole(QPalette::Dark);
  viewport()->setBackgroundRole(QPalette::Dark);
  viewport()->setAutoFillBackground(true);
}

void PageView::setPages(const PageFormat& format, const PageStore* pages, bool complete) {
  const int keep = current_;
  format_ = format;
  pages_ = pages;
  complete_ = complete;
  // Reset so that setCurrent() emits for the new pages even when the page number stays the same.
  current_ = -1;
  updateScrollBars();
  showPage(std::clamp(keep, 0, std::max(pageCount() - 1, 0)));
  viewport()->update();
}

void PageView::pagesAdded(bool complete) {
  // The store has already grown by now, so the old count is the one the scroll bars were last set
  // for.
  const int before = shownCount_;
  const bool footsChange = complete != complete_;
  complete_ = complete;
  if (pageCount() == before && !footsChange) return;
  updateScrollBars();
  // Pages in sight are painted again only when one of them is new or their
  // feet now know the count.
  if (footsChange || lastPageInSight() >= before) viewport()->update();
}

void PageView::setZoom(int level) {
  if (!IsZoomLevel(level) || level == zoom_) return;
  // Saved first, since a changed scroll range can move the bar, and scrollContentsBy() would then
  // overwrite current_.
  const int keep = current_;
  zoom_ = level;
  updateScrollBars();
  showPage(keep);
  viewport()->update();
}

void PageView::showPage(int index) {
  if (pageCount() == 0) {
    setCurrent(-1);
    return;
  }
  index = std::clamp(index, 0, pageCount() - 1);
  // Keeps scrollContentsBy() from choosing the page itself: where three whole pages fit in view
  // the bar cannot move, yet page 1 must become current when asked for.
  showingPage_ = true;
  verticalScrollBar()->setValue(index * pageStep());
  showingPage_ = false;
  setCurrent(index);
}

QSizeF PageView::paperAtFullSize() const {
  return format_.layout.fullRectPoints().size() * (viewport()->logicalDpiX() / 72.0);
}

qreal PageView::scale() const {
  const QSizeF paper = paperAtFullSize();
  if (paper.isEmpty()) return 1;
  const qreal width = (viewport()->width() - 2 * kGap) / paper.width();
  const qreal height = (viewport()->height() - 2 * kGap) / paper.height();
  switch (zoom_) {
    case kFullSize:
      return 1;
    case kPageWidth:
      // The floor keeps the scale above zero when the viewport is narrower than its two gaps.
      return std::max(width, 0.05);
    case kWholePage:
      return std::max(std::min(width, height), 0.05);
    default:
      return zoom_ / 100.0;
  }
}

QSize PageView::paperSize() const { return (paperAtFullSize() * scale()).toSize(); }

int PageView::pageStep() const { return paperSize().height() + kGap; }

// Needs at least one page, or the clamp's upper bound falls below its lower one. Half a step
// rounds to the nearest page: with a step of 1000, 499 gives page 0 and 500 gives page 1. At the
// bar's end the last page counts, though its top may never reach the view's.
int PageView::pageAtTop() const {
  const QScrollBar* bar = verticalScrollBar();
  if (bar->maximum() > 0 && bar->value() >= bar->maximum()) return pageCount() - 1;
  return std::clamp((bar->value() + pageStep() / 2) / pageStep(), 0, pageCount() - 1);
}

// Can exceed the last index; pagesAdded() relies on that to notice a page landing in empty space.
int PageView::lastPageInSight() const {
  return (verticalScrollBar()->value() + viewport()->height()) / std::max(pageStep(), 1);
}

void PageView::updateScrollBars() {
  shownCount_ = pageCount();
  const QSize paper = paperSize();
  const QSize view = viewport()->size();
  // In 64 bits, as many pages at a high zoom can exceed an int before the clamp below.
  const qint64 height = qint64(pageCount()) * pageStep() + kGap;
  QScrollBar* vertical = verticalScrollBar();
  vertical->setRange(0, int(std::clamp<qint64>(height - view.height(), 0, INT_MAX)));
  vertical->setPageStep(view.height());
  vertical->setSingleStep(std::max(view.height() / 20, 1));
  QScrollBar* horizontal = horizontalScrollBar();
  horizontal->setRange(0, std::max(paper.width() + 2 * kGap - view.width(), 0));
  horizontal->setPageStep(view.width());
  horizontal->setSingleStep(std::max(view.width() / 20, 1));
}

void PageView::setCurrent(int index) {
  if (index == current_) return;
  current_ = index;
  emit currentPageChanged(index);
}

void PageView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  const int keep = current_;
  updateScrollBars();
  // Only these zoom levels change the page size with the window; at a fixed percentage the scroll
  // position stays.
  if (zoom_ == kPageWidth || zoom_ == kWholePage) showPage(keep);
}

void PageView::scrollContentsBy(int, int) {
  viewport()->update();
  if (!showingPage_ && pageCount() > 0) setCurrent(pageAtTop());
}

void PageView::paintEvent(QPaintEvent* event) {
  if (pageCount() == 0) return;
  QPainter painter(viewport());
  const QSize paper = paperSize();
  const qreal factor = scale();
  const int step = pageStep();
  const int viewWidth = viewport()->width();
  const int left = paper.width() + 2 * kGap <= viewWidth ? (viewWidth - paper.width()) / 2
                                                         : kGap - horizontalScrollBar()->value();
  // Already scaled to screen pixels, so the painter is moved by it before being scaled.
  const QPointF margin =
      format_.layout.paintRectPoints().topLeft() * (viewport()->logicalDpiX() / 72.0) * factor;
  const int scrolled = verticalScrollBar()->value();
  const QRect dirty = event->rect();
  // Skips the pages above the view: scrolled to 2500 with a step of 1000, painting starts at index
  // 2.
  for (int index = std::max((scrolled - kGap) / step, 0); index < pageCount(); ++index) {
    const QRect sheet(left, kGap + index * step - scrolled, paper.width(), paper.height());
    if (sheet.top() > dirty.bottom()) break;
    if (!sheet.intersects(dirty)) continue;
    painter.fillRect(sheet, Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    painter.save();
    painter.setClipRect(sheet);
    painter.translate(QPointF(sheet.topLeft()) + margin);
    painter.scale(factor, factor);
    PaintPage(painter, format_, pages_->page(index), index + 1, complete_ ? pageCount() : 0);
    painter.restore();
  }
  // Sent while the painter is still active, so a slot that replaces the pages needs a queued
  // connection.
  emit pagesPainted();
}

}  // namespace rpe
