/*
 * Translates the framework's colours and fonts into Qt values, reading the application palette
 * afresh on each colour request.
 */
#include "forms/qt_graphics.h"

#include <QApplication>
#include <QPalette>
#include <cstdlib>

namespace forms {

QColor ToQColor(TColor color) {
  const QPalette palette = QApplication::palette();
  switch (color) {
    case TColor::clBtnFace:
      return palette.color(QPalette::Button);
    case TColor::clWindowText:
      return palette.color(QPalette::WindowText);
  }
  return palette.color(QPalette::WindowText);
}

QFont ToQFont(const TFont& font) {
  QFont result(QStringLiteral("sans-serif"));
  result.setStyleHint(QFont::SansSerif);
  // setPixelSize needs a positive number, so -11 becomes 11; a height of 0 keeps Qt's default
  // size.
  if (font.Height != 0) result.setPixelSize(std::abs(font.Height));
  return result;
}

}  // namespace forms
