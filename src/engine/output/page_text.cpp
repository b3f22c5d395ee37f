/*
 * Finds the texts of a page by painting it again, through the same PaintPage that shows and prints
 * it, onto a device that records text and discards other drawing. The picture and the foot both
 * reach the collector through QPainter, so items come in painting order with the foot last.
 * PageTexts keeps just the strings of that result.
 */
#include "engine/output/page_text.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include "engine/output/page_painter.h"

namespace rpe {

namespace {

// A paint device that keeps the texts drawn on it and nothing else.
class TextCollector : public QPaintDevice, private QPaintEngine {
 public:
  // With all features claimed, QPainter leaves transforms to the engine, so drawTextItem() has to
  // map positions itself.
  TextCollector() : QPaintEngine(QPaintEngine::AllFeatures) {}
  std::vector<PageTextItem> items;

  QPaintEngine* paintEngine() const override { return const_cast<TextCollector*>(this); }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
      case PdmHeight:
      case PdmWidthMM:
      case PdmHeightMM:
        return 1000;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY:
        // At 72 dots per inch one device pixel is one point, which gives the items their unit.
        return 72;
      case PdmDepth:
        return 32;
      case PdmNumColors:
        return INT_MAX;
      case PdmDevicePixelRatio:
        return 1;
      case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  // Everything but text ends here, where the defaults would call each other.
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawTextItem(const QPointF& origin, const QTextItem& item) override {
    const QTransform& toPage = painter()->transform();
    const QPointF start = toPage.map(origin);
    // The width is still in the painter's units: at a scale of 0.06, a text starting at 100 and
    // 200 wide runs from 6 to 18. This relies on pages being scaled and moved, not rotated.
    items.push_back({item.text(), start.x(), start.x() + item.width() * toPage.m11(), start.y()});
  }
  Type type() const override { return QPaintEngine::User; }
};

}  // namespace

std::vector<PageTextItem> PageTextItems(const PageFormat& format, const QPicture& page, int number,
                                        int count) {
  TextCollector collector;
  {
    // The inner scope ends the painter before the items are read and the collector is destroyed.
    QPainter painter(&collector);
    PaintPage(painter, format, page, number, count);
  }
  return collector.items;
}

QStringList PageTexts(const PageFormat& format, const QPicture& page, int number, int count) {
  QStringList texts;
  for (const PageTextItem& item : PageTextItems(format, page, number, count)) texts << item.text;
  return texts;
}

}  // namespace rpe
