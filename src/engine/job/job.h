#pragma once
// A print job: an open report (or one of its subreports) with everything a
// caller has set on it, and the run that the settings lead to.
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/data/log_on.h"
#include "engine/job/parameter_field.h"
#include "engine/job/report_run.h"
#include "engine/report/engine_error.h"
#include "engine/report/report_definition.h"
#include "rpe.h"
#include "engine/window/window_options.h"

namespace rpe {

class PreviewWindow;

enum class OutputKind { None, Window, Printer, Export };

struct JobOutput {
  OutputKind kind = OutputKind::None;
  QString windowTitle;
  int left = -1, top = -1, width = -1, height = -1;  // -1: the desktop's default
  bool maximized = false;
  int copies = 1;
  QString exportFile;
};

class Job {
 public:
  // The main report's job.
  Job(int16_t number, std::shared_ptr<const ReportDefinition> report);
  // A subreport's job, opened from its main report's job.
  Job(int16_t number, const Job& main, const SubreportDefinition& subreport);
  ~Job();
  Job(const Job&) = delete;
  Job& operator=(const Job&) = delete;

  int16_t number() const { return number_; }
  bool isSubreport() const { return subreport_ != nullptr; }
  int16_t mainJob() const { return mainJob_; }
  const ReportDefinition& report() const { return *report_; }
  const DataPart& data() const { return subreport_ ? subreport_->data : report_->data; }
  const SubreportDefinition* subreport() const { return subreport_; }

  // Sections and their subreports; a subreport has none of its own.
  int16_t sectionCount() const;
  int16_t subreportCount(int16_t section) const;
  uint32_t subreportHandle(int16_t section, int16_t n) const;
  const SubreportDefinition& subreportOf(uint32_t handle) const;

  // Data: saved rows, log-on, record selection.
  void discardSavedData() { savedDataDiscarded_ = true; }
  int16_t tableCount() const { return int16_t(data().tables.size()); }
  // Every table of a report reads from its one data source, so a log-on for
  // any table is that of the data source; with propagation it serves the
  // subreports too, unless their own jobs got one.
  void setLogOn(int16_t table, const LogOn& logOn, bool propagate);
  QString selectionFormula() const;
  void setSelectionFormula(const QString& text) { selectionFormula_ = text; }
  void checkSelectionFormula() const;

  // Parameter fields (job_parameters.cpp); only a main report has them.
  int16_t parameterCount() const { return int16_t(parameters_.size()); }
  RpeParameterFieldInfo parameterField(int16_t n) const;
  void setParameterField(int16_t n, const RpeParameterFieldInfo& info);
  ParameterField& parameter(const QString& name, const QString& reportName);
  bool allowPrompt() const { return allowPrompt_; }
  void setAllowPrompt(bool allow) { allowPrompt_ = allow; }

  // Output settings (job_output.cpp).
  RpePrintOptions printOptions() const { return printOptions_; }
  void setPrintOptions(const RpePrintOptions& options);
  void enableProgressDialog(bool enable) { progressDialog_ = enable; }
  void showPrintControls(bool show) { buttons_.visible = show; }
  void setWindowOptions(const RpeWindowOptions& options);
  RpeTrackCursorInfo cursors() const { return cursors_; }
  void setCursors(const RpeTrackCursorInfo& cursors) { cursors_ = cursors; }
  void outputToWindow(const QString& title, int32_t left, int32_t top, int32_t width, int32_t height, uint32_t style);
  void outputToPrinter(int16_t copies);
  void exportTo(const RpeExportOptions& options);
  void enableEvents(const RpeEnableEventInfo& events) { events_ = events; }
  void setEventCallback(RpeEventCallback callback, void* userData);

  // Runs the job to its output (job_start.cpp).
  void start();
  bool running() const { return running_; }
  RpeWindowId windowId() const;
  void zoom(int16_t level);
  // A preview window's event, answered by the caller's callback when its
  // switch is on. The job may be closed by the callback.
  static bool WindowEvent(int16_t job, int eventId);

  // What a run of the main report reads, with every subreport's settings.
  RunInput runInput() const;

 private:
  QVariant parameterValue(const ParameterDefinition& definition) const;
  PartSettings partSettings(bool withPropagatedLogOn, const Job* mainJob) const;
  void closePreview();
  ReportRun previewRun() const;

  int16_t number_;
  int16_t mainJob_;  // its own number for a main report
  std::shared_ptr<const ReportDefinition> report_;
  const SubreportDefinition* subreport_ = nullptr;

  bool savedDataDiscarded_ = false;
  std::optional<LogOn> logOn_;
  bool logOnPropagates_ = false;
  std::optional<QString> selectionFormula_;

  std::vector<ParameterField> parameters_;
  bool allowPrompt_ = true;

  RpePrintOptions printOptions_{};
  bool progressDialog_ = true;
  WindowButtons buttons_;
  RpeTrackCursorInfo cursors_{};
  JobOutput output_;
  RpeEnableEventInfo events_{};
  RpeEventCallback callback_ = nullptr;
  void* callbackData_ = nullptr;

  bool running_ = false;
  PreviewWindow* preview_ = nullptr;
};

}  // namespace rpe
