#include "engine/output/page_painter.h"

#include "engine/output/page_style.h"

namespace rpe {

void PaintPage(QPainter& painter, const PageFormat& format, const QPicture& page, int number,
               int count) {
  // A picture scales itself to the device; the foot is drawn in the page's
  // own pixels and needs the same scaling by hand.
  painter.drawPicture(0, 0, page);
  painter.save();
  const QPaintDevice* device = painter.device();
  painter.scale(qreal(device->logicalDpiX()) / format.resolution,
                qreal(device->logicalDpiY()) / format.resolution);
  const PageStyle style(format.resolution);
  const QSizeF size = format.paintSize();
  painter.setFont(style.foot);
  painter.setPen(Qt::black);
  painter.drawText(QRectF(0, size.height() - style.footHeight, size.width(), style.footHeight),
                   Qt::AlignHCenter | Qt::AlignBottom,
                   count > 0 ? QStringLiteral("Page %1 of %2").arg(number).arg(count)
                             : QStringLiteral("Page %1").arg(number));
  painter.restore();
}

}  // namespace rpe
