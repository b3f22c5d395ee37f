#pragma once
#include <QPainter>
#include <QPicture>

#include "engine/output/page_format.h"

namespace rpe {

// Paints a laid-out page and its foot "Page n of m" (n counted from 1), or
// "Page n" while the count `m` is not known (0). The
// painter's origin is the top left corner of the printable area; the page
// comes out at the device's own resolution, further scaled by the painter.
void PaintPage(QPainter& painter, const PageFormat& format, const QPicture& page, int number,
               int count);

}  // namespace rpe
