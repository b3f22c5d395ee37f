/*
 * Finds the texts of a page by painting it, with the same PaintPage() that printing uses, onto a
 * device that drops other drawing. TextCollector is both the paint device and its own paint
 * engine, so the painter's calls come straight back to it and drawTextItem() gathers the texts in
 * the order they are painted.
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
  // Claims all features so that the painter passes its calls on instead of emulating missing ones.
  TextCollector() : QPaintEngine(QPaintEngine::AllFeatures) {}
  QStringList texts;

  QPaintEngine* paintEngine() const override { return const_cast<TextCollector*>(this); }

 protected:
  // Nothing is rendered, but the painter still asks for a size and resolution, so plausible fixed
  // values stand in.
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
  void drawTextItem(const QPointF&, const QTextItem& item) override { texts.append(item.text()); }
  Type type() const override { return QPaintEngine::User; }
};

}  // namespace

QStringList PageTexts(const PageFormat& format, const QPicture& page, int number, int count) {
  TextCollector collector;
  {
    // The inner block ends the painter before the texts are returned.
    QPainter painter(&collector);
    PaintPage(painter, format, page, number, count);
  }
  return collector.texts;
}

}  // namespace rpe
