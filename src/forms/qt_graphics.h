#pragma once
// The framework's colours and fonts in Qt terms (inside the framework only).
#include <QColor>
#include <QFont>

#include "forms/graphics.h"

namespace forms {

QColor ToQColor(TColor color);
// The desktop's sans-serif font at the font's character height in pixels.
QFont ToQFont(const TFont& font);

}  // namespace forms
