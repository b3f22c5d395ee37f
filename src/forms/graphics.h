#pragma once
#include <string>

namespace forms {

enum class TColor { clBtnFace, clWindowText };

struct TFont {
  std::string Name;           // a Windows font is shown in a free one of the same widths
  int Height = -11;           // negative: character height in pixels
  TColor Color = TColor::clWindowText;
};

}  // namespace forms
