#pragma once
#include <QPicture>
#include <QStringList>

#include "engine/output/page_format.h"

namespace rpe {

// The texts a page paints, foot included, in painting order; a text broken
// over lines comes as one text per line.
QStringList PageTexts(const PageFormat& format, const QPicture& page, int number, int count);

}  // namespace rpe
