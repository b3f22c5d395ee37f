#include "forms/qt_graphics.h"

#include <QApplication>
#include <QPalette>
#include <cstdlib>

namespace forms {

namespace {

// The stored forms name Windows fonts; these free fonts have the same
// character widths, so that a text laid out for them takes the same room.
// Where none is installed the desktop's default font of the kind is used.
void SubstituteFormFonts() {
  static const bool done = [] {
    const QString sans = QStringLiteral("Liberation Sans");
    for (const char* name : {"MS Sans Serif", "Microsoft Sans Serif", "MS Shell Dlg", "Arial"})
      QFont::insertSubstitution(QString::fromLatin1(name), sans);
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    return true;
  }();
  (void)done;
}

}  // namespace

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
  SubstituteFormFonts();
  QFont result(QString::fromStdString(font.Name));
  result.setStyleHint(QFont::SansSerif);
  if (font.Height != 0) result.setPixelSize(std::abs(font.Height));
  return result;
}

}  // namespace forms
