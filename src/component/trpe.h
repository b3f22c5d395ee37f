#pragma once
// The report component: runs one report through the print engine library
// "RPE32.DLL", which it loads by name and calls by entry-point name.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "component/rpe_types.h"
#include "component/trpe_connect.h"
#include "component/trpe_export.h"
#include "component/trpe_param_fields.h"
#include "component/trpe_selection.h"
#include "component/trpe_window_button_bar.h"
#include "forms/component.h"
#include "forms/form.h"

namespace component {

class EngineLink;

class TRpe : public forms::TComponent {
 public:
  struct TRpeVersion {
    std::string FileVersion;
    int Major = 0;
    int Minor = 0;  // the build number
    int DLL = 0;
    int Engine = 0;
  };

  explicit TRpe(forms::TComponent* owner);
  // Closes the job and the engine and releases the library; no event reaches
  // a handler once destruction has begun.
  ~TRpe() override;

  void SetLoadEngineOnUse(bool value) { loadEngineOnUse_ = value; }
  bool LoadEngineOnUse() const { return loadEngineOnUse_; }
  void Loaded() override;

  void SetReportName(const std::string& name);
  const std::string& ReportName() const { return reportName_; }

  TRpeConnect& Connect() { return connect_; }
  void SetDiscardSavedData(bool value) { discardSavedData_ = value; }
  bool DiscardSavedData() const { return discardSavedData_; }
  TRpeSelectionFormula& Selection() { return selection_; }
  TRpeParamFields& ParamFields() { return paramFields_; }

  void SetOutput(TRpOutput output) { output_ = output; }
  TRpOutput Output() const { return output_; }
  void SetWindowEvents(bool value) { windowEvents_ = value; }
  bool WindowEvents() const { return windowEvents_; }
  TRpeWindowButtonBar& WindowButtonBar() { return buttonBar_; }
  void SetWindowState(forms::TWindowState state);
  forms::TWindowState WindowState() const { return windowState_; }
  TRpeExport& Export() { return export_; }

  // Sends every setting and starts the print job once. False when the job
  // did not start (an error whose event handler ignored it).
  bool Execute();

  const std::string& LastErrorString() const { return lastErrorString_; }
  int16_t LastErrorNumber() const { return lastErrorNumber_; }
  const TRpeVersion& Version() const { return version_; }

  TRpeErrorEvent OnError;
  TRpeGeneralPrintWindowEvent wOnCloseWindow;

 private:
  bool loadEngineOnUse_ = true;
  std::string reportName_;
  TRpeConnect connect_;
  bool discardSavedData_ = false;
  TRpeSelectionFormula selection_;
  TRpeParamFields paramFields_;
  TRpOutput output_ = toWindow;
  bool windowEvents_ = false;
  TRpeWindowButtonBar buttonBar_;
  forms::TWindowState windowState_ = forms::TWindowState::wsNormal;
  TRpeExport export_;
  std::string lastErrorString_;
  int16_t lastErrorNumber_ = 0;
  TRpeVersion version_;
};

}  // namespace component
