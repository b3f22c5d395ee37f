#pragma once
#include <QAbstractScrollArea>

#include "engine/output/page_format.h"
#include "engine/output/page_store.h"

namespace rpe {

// The pages of a laid-out report one below the other, as they would print,
// painting only the pages in sight.
class PageView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // Zoom levels: full size, the page's width, the whole page, or 25 to 400 percent.
  enum : int { kFullSize = 0, kPageWidth = 1, kWholePage = 2 };
  static bool IsZoomLevel(int level) {
    return (level >= 0 && level <= 2) || (level >= 25 && level <= 400);
  }

  explicit PageView(QWidget* parent = nullptr);

  // The view keeps `pages` and draws from it until the next call. While
  // `complete` is false more pages may come (pagesAdded), and the feet say
  // only the page's number.
  void setPages(const PageFormat& format, const PageStore* pages, bool complete = true);
  // The store has more pages than before, or now has all of them.
  void pagesAdded(bool complete);
  void setZoom(int level);
  int zoom() const { return zoom_; }
  // The scale pages are shown at, in percent, whatever the zoom level.
  int percent() const { return qRound(scale() * 100); }

  int pageCount() const { return pages_ ? pages_->count() : 0; }
  int currentPage() const { return current_; }  // from 0; -1 without pages
  void showPage(int index);

 signals:
  void currentPageChanged(int index);
  // Pages have been painted on the screen.
  void pagesPainted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QSizeF paperAtFullSize() const;
  qreal scale() const;
  QSize paperSize() const;
  int pageStep() const;
  int pageAtTop() const;
  int lastPageInSight() const;
  void updateScrollBars();
  void setCurrent(int index);

  PageFormat format_;
  const PageStore* pages_ = nullptr;
  int zoom_ = kPageWidth;
  int current_ = -1;
  int shownCount_ = 0;  // the pages the scroll bars were set for
  bool complete_ = true;
  bool showingPage_ = false;
};

}  // namespace rpe
