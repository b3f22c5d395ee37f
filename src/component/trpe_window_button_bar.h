#pragma once

namespace component {

// The buttons of the preview window's bar.
class TRpeWindowButtonBar {
 public:
  void SetPrintSetupBtn(bool value) { printSetupBtn_ = value; }
  bool PrintSetupBtn() const { return printSetupBtn_; }

 private:
  bool printSetupBtn_ = false;
};

}  // namespace component
