#include "engine/output/page_style.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <cmath>

namespace rpe {

namespace {

QFont PageFont(int resolution, qreal points, bool bold) {
  // The resolved family, not an alias, and sizes in pixels without hinting:
  // pages are measured once and replayed at other resolutions.
  QFont font(QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family());
  font.setPixelSize(std::max(1, int(std::lround(points * resolution / 72.0))));
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setBold(bold);
  return font;
}

}  // namespace

PageStyle::PageStyle(int resolution)
    : title(PageFont(resolution, 16, true)),
      subreportTitle(PageFont(resolution, 12, true)),
      heading(PageFont(resolution, 10, true)),
      body(PageFont(resolution, 10, false)),
      foot(PageFont(resolution, 8, false)) {
  const qreal mm = resolution / 25.4;
  gap = 3 * mm;
  cellPadding = 2 * mm;
  indent = 5 * mm;
  ruleWidth = 0.2 * mm;
  footHeight = QFontMetricsF(foot).height() + 2 * mm;
}

}  // namespace rpe
