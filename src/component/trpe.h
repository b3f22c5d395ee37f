#pragma once
// The report component: runs one report through the print engine library
// "RPE32.DLL", which it loads by name and calls by entry-point name.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "component/rpe_types.h"
#include "component/trpe_connect.h"
#include "component/trpe_export.h"
#include "component/trpe_param_fields.h"
#include "component/trpe_selection.h"
#include "component/trpe_window_button_bar.h"
#include "component/trpe_window_zoom.h"
#include "forms/component.h"
#include "forms/form.h"

namespace component {

namespace detail {
class ErrorRoad;
class EngineLibrary;
}  // namespace detail

class TRpe : public forms::TComponent {
 public:
  struct TRpeVersion {
    std::string FileVersion;  // "FileVersion" of the library's version block, trimmed
    int Major = 0;
    int Minor = 0;  // the build: the fourth number of FileVersion
    // RpeGetVersion's answers: major version in the high byte, minor in the low.
    int DLL = 0;
    int Engine = 0;
  };

  explicit TRpe(forms::TComponent* owner);
  // Closes the job and the engine and releases the library; no event reaches
  // a handler once destruction has begun.
  ~TRpe() override;

  // With False, Loaded() opens the engine; with True, the first use does.
  void SetLoadEngineOnUse(bool value) { loadEngineOnUse_ = value; }
  bool LoadEngineOnUse() const { return loadEngineOnUse_; }
  void Loaded() override;

  // A name that differs (letters a-z compared without case) closes an open
  // job first and clears every per-report setting.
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
  TRpeWindowZoom& WindowZoom() { return zoom_; }
  // Also shows the job's preview window in the new state when it has one.
  void SetWindowState(forms::TWindowState state);
  forms::TWindowState WindowState() const { return windowState_; }
  TRpeExport& Export() { return export_; }

  // Sends every setting, report by report, and starts the print job once.
  // False when an error was ignored by the OnError handler and the job did
  // not start; the engine's codes 505, 524 and 545 at the start count as run.
  bool Execute();

  const std::string& LastErrorString() const;
  int16_t LastErrorNumber() const;
  const TRpeVersion& Version() const { return version_; }

  TRpeErrorEvent OnError;
  TRpeGeneralPrintWindowEvent wOnCloseWindow;

 private:
  friend class TRpeParamFields;
  struct Subreport;
  struct ReportTurn;

  detail::ErrorRoad& Errors() { return *errors_; }
  const detail::EngineLibrary& Engine() const { return *engine_; }
  void EnsureEngine();
  void OpenEngine();
  int16_t EnsureJob();
  void CloseJobs();
  void ReadSubreports(int16_t job);
  void CheckLogOnLengths() const;
  void SendReport(const ReportTurn& turn);
  void SendLogOn(const ReportTurn& turn);
  void SendSelection(const ReportTurn& turn);
  void SendPrintOptions(int16_t job);
  void SendWindowSettings(int16_t job);
  void SendOutput(int16_t job);
  void RegisterEvents(int16_t job);
  bool StartJob(int16_t job);
  void SendZoom(int16_t job);
  static int EventCallback(int16_t eventId, void* eventInfo, void* userData);

  std::unique_ptr<detail::ErrorRoad> errors_;
  std::unique_ptr<detail::EngineLibrary> engine_;
  bool loadEngineOnUse_ = true;
  bool engineOpen_ = false;
  bool destroying_ = false;
  std::string reportName_;
  int16_t job_ = 0;
  bool subreportsRead_ = false;
  std::vector<std::unique_ptr<Subreport>> subreports_;
  TRpeConnect connect_;
  bool discardSavedData_ = false;
  TRpeSelectionFormula selection_;
  TRpeParamFields paramFields_{*this};
  TRpOutput output_ = toWindow;
  bool windowEvents_ = false;
  TRpeWindowButtonBar buttonBar_;
  TRpeWindowZoom zoom_;
  forms::TWindowState windowState_ = forms::TWindowState::wsNormal;
  TRpeExport export_;
  TRpeVersion version_;
};

}  // namespace component
