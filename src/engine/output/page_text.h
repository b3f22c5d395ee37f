#pragma once
#include <QPicture>
#include <QStringList>
#include <vector>

#include "engine/output/page_format.h"

namespace rpe {

// A text a page paints and where: in points from the top left corner of the
// printable area, the baseline and the ends of the text's advance.
struct PageTextItem {
  QString text;
  qreal left = 0, right = 0, baseline = 0;
};

// The texts a page paints, foot included, in painting order; a text broken
// over lines comes as one item per line.
std::vector<PageTextItem> PageTextItems(const PageFormat& format, const QPicture& page, int number,
                                        int count);

// The texts a page paints, foot included, in painting order; a text broken
// over lines comes as one text per line.
QStringList PageTexts(const PageFormat& format, const QPicture& page, int number, int count);

}  // namespace rpe
