#pragma once
#include <QFont>

namespace rpe {

// Fonts and spacing of laid-out pages, in device pixels at one resolution.
struct PageStyle {
  explicit PageStyle(int resolution);

  QFont title, subreportTitle, heading, body, foot;
  qreal gap;          // between blocks
  qreal cellPadding;  // between table columns
  qreal indent;       // per subreport level
  qreal ruleWidth;
  qreal footHeight;  // band at the bottom of the printable area
};

}  // namespace rpe
