/*
 * Stores the on/off choices for the preview window's bar. Each setter only writes its own flag and
 * each getter reads it back; nothing is checked or sent from here. The flags are independent, so
 * hiding the bar with SetVisible(false) keeps the choice of parts for when it is shown again.
 */
#pragma once

namespace component {

// The bar of the preview window: which parts it shows. The choice of parts
// reaches engines of major version 6 or later; version 5 only shows the bar.
class TRpeWindowButtonBar {
 public:
  void SetVisible(bool value) { visible_ = value; }
  bool Visible() const { return visible_; }
  void SetGroupTree(bool value) { groupTree_ = value; }
  bool GroupTree() const { return groupTree_; }
  void SetAllowDrillDown(bool value) { allowDrillDown_ = value; }
  bool AllowDrillDown() const { return allowDrillDown_; }
  void SetNavigationCtls(bool value) { navigationCtls_ = value; }
  bool NavigationCtls() const { return navigationCtls_; }
  void SetCancelBtn(bool value) { cancelBtn_ = value; }
  bool CancelBtn() const { return cancelBtn_; }
  void SetPrintBtn(bool value) { printBtn_ = value; }
  bool PrintBtn() const { return printBtn_; }
  void SetExportBtn(bool value) { exportBtn_ = value; }
  bool ExportBtn() const { return exportBtn_; }
  void SetZoomCtl(bool value) { zoomCtl_ = value; }
  bool ZoomCtl() const { return zoomCtl_; }
  void SetCloseBtn(bool value) { closeBtn_ = value; }
  bool CloseBtn() const { return closeBtn_; }
  void SetProgressCtls(bool value) { progressCtls_ = value; }
  bool ProgressCtls() const { return progressCtls_; }
  void SetSearchBtn(bool value) { searchBtn_ = value; }
  bool SearchBtn() const { return searchBtn_; }
  void SetPrintSetupBtn(bool value) { printSetupBtn_ = value; }
  bool PrintSetupBtn() const { return printSetupBtn_; }
  void SetRefreshBtn(bool value) { refreshBtn_ = value; }
  bool RefreshBtn() const { return refreshBtn_; }

 private:
  // A new object shows the bar with navigation, print, export, zoom and progress parts. The group
  // tree, drill-down and the cancel, close, search, print setup and refresh buttons stay off until
  // set. Changing a default here changes the window of every caller that does not set that flag.
  bool visible_ = true;
  bool groupTree_ = false;
  bool allowDrillDown_ = false;
  bool navigationCtls_ = true;
  bool cancelBtn_ = false;
  bool printBtn_ = true;
  bool exportBtn_ = true;
  bool zoomCtl_ = true;
  bool closeBtn_ = false;
  bool progressCtls_ = true;
  bool searchBtn_ = false;
  bool printSetupBtn_ = false;
  bool refreshBtn_ = false;
};

}  // namespace component
