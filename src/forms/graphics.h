#pragma once
#include <string>

namespace forms {

enum class TColor { clBtnFace, clWindowText };

struct TFont {
  std::string Name;           // the desktop's sans-serif font stands in for any name
  int Height = -11;           // negative: character height in pixels
  TColor Color = TColor::clWindowText;
};

}  // namespace forms
