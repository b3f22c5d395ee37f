#pragma once
#include <cstdint>

namespace component {

// The preview window's zoom, sent after the window has opened.
class TRpeWindowZoom {
 public:
  // 0 to 2 (the engine's fixed levels) or 25 to 400 percent is sent; any
  // other value, -1 by default, leaves the engine's default zoom.
  void SetMagnification(int16_t value) { magnification_ = value; }
  int16_t Magnification() const { return magnification_; }

 private:
  int16_t magnification_ = -1;
};

}  // namespace component
