#pragma once
#include <QPageLayout>
#include <QRect>
#include <QSizeF>

namespace rpe {

// The paper a report is laid out on. Pages are drawn in device pixels at
// `resolution`, with the origin at the top left corner of the printable area.
struct PageFormat {
  QPageLayout layout;
  int resolution = 1200;

  QSizeF paintSize() const { return layout.paintRectPoints().size() * (resolution / 72.0); }
  bool operator==(const PageFormat& other) const {
    return resolution == other.resolution && layout.isEquivalentTo(other.layout);
  }
};

}  // namespace rpe
