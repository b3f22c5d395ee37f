// TRpe::Execute: the settings of every report, the output, and the start.
#include <algorithm>
#include <cstring>
#include <new>

#include "component/engine_library.h"
#include "component/error_road.h"
#include "component/formula_lines.h"
#include "component/report_turn.h"
#include "component/trpe.h"

namespace component {
namespace {

// The fields of the engine's log-on record hold 127 bytes and a zero byte.
constexpr size_t kLogOnFieldBytes = sizeof(RpeLogOnInfo::ServerName) - 1;

// The field always ends in a zero byte: it is cleared, then at most fieldSize - 1 bytes are
// copied. With a field of 128 bytes, a text of 130 gives its first 127. fieldSize must be at least
// 1, or the subtraction would wrap round.
void CopyText(char* field, size_t fieldSize, const std::string& text) {
  std::memset(field, 0, fieldSize);
  std::memcpy(field, text.data(), std::min(text.size(), fieldSize - 1));
}

// The component's print options: all pages, one copy, the default collation.
constexpr uint16_t kStartPage = 0;
constexpr uint16_t kStopPage = 0;
constexpr uint16_t kCopies = 1;
constexpr uint16_t kCollation = 2;

// With these codes nothing went wrong that the caller must hear of: StartJob returns false for
// them without raising an error.
bool IsPassedOverAtStart(int16_t code) {
  return code == RPE_ERR_NOTHING_TO_PRINT || code == RPE_ERR_JOB_BUSY || code == RPE_ERR_CANCELLED;
}

}  // namespace

bool TRpe::Execute() {
  try {
    const RpeJob job = EnsureJob();
    CheckLogOnLengths();
    if (!subreportsRead_) ReadSubreports(job);
    for (auto it = subreports_.rbegin(); it != subreports_.rend(); ++it) {
      Subreport& subreport = **it;
      // With Propagate the main report's log-on serves the subreports too.
      const TRpeConnect& connect = connect_.Propagate() ? connect_ : subreport.connect;
      SendReport({subreport.job, false, connect, subreport.selection, subreport.paramFields});
    }
    SendReport({job, true, connect_, selection_, paramFields_});
    SendPrintOptions(job);
    engine_->Check(engine_->Get(entry::RpeEnableProgressDialog)(job, 1), job, "Method: SendProgressDialog");
    if (output_ == toWindow) SendWindowSettings(job);
    SendOutput(job);
    RegisterEvents(job);
    if (!StartJob(job)) return true;
    if (output_ == toWindow) SendZoom(job);
    return true;
  } catch (const detail::Abandoned&) {
    return false;
  }
}

void TRpe::ReadSubreports(RpeJob job) {
  // Read once, even when a failure stops the reading: a subreport is never
  // opened twice.
  subreportsRead_ = true;
  const char* context = "Method: Subreports <Retrieve>";
  const int16_t sections = engine_->Get(entry::RpeGetNSections)(job);
  if (sections < 0) engine_->RaiseEngineError(job, context);
  for (int16_t section = 0; section < sections; ++section) {
    const int16_t count = engine_->Get(entry::RpeGetNSubreportsInSection)(job, section);
    if (count < 0) engine_->RaiseEngineError(job, context);
    for (int16_t n = 0; n < count; ++n) {
      const uint32_t handle = engine_->Get(entry::RpeGetNthSubreportInSection)(job, section, n);
      if (!handle) engine_->RaiseEngineError(job, context);
      RpeSubreportInfo info{};
      info.structSize = sizeof info;
      engine_->Check(engine_->Get(entry::RpeGetSubreportInfo)(job, handle, &info), job, context);
      info.name[sizeof info.name - 1] = '\0';
      auto subreport = std::make_unique<Subreport>(*this);
      subreport->name = info.name;
      subreport->job = engine_->Get(entry::RpeOpenSubreport)(job, info.name);
      if (!subreport->job) engine_->RaiseEngineError(job, context);
      subreports_.push_back(std::move(subreport));
    }
  }
}

void TRpe::CheckLogOnLengths() const {
  // A value is refused rather than cut: a cut user or password would log on
  // with something the caller never gave.
  for (const std::string* value :
       {&connect_.ServerName(), &connect_.DatabaseName(), &connect_.UserID(), &connect_.Password()}) {
    if (value->size() > kLogOnFieldBytes)
      errors_->Raise(detail::OwnError::LogOnTooLong, "Method: Connect <Send>");
  }
}

void TRpe::SendReport(const ReportTurn& turn) {
  if (turn.main && discardSavedData_)
    engine_->Check(engine_->Get(entry::RpeDiscardSavedData)(turn.job), turn.job,
                   "Method: SendDiscardSavedData");
  SendLogOn(turn);
  turn.paramFields.Send(turn.job);
  SendSelection(turn);
}

void TRpe::SendLogOn(const ReportTurn& turn) {
  const char* context = "Method: Connect <Send>";
  const int16_t tables = engine_->Get(entry::RpeGetNTables)(turn.job);
  if (tables < 0) engine_->RaiseEngineError(turn.job, context);
  const TRpeConnect& c = turn.connect;
  if (tables == 0 ||
      (c.ServerName().empty() && c.UserID().empty() && c.Password().empty() && c.DatabaseName().empty()))
    return;
  RpeLogOnInfo logOn{};
  logOn.structSize = sizeof logOn;
  CopyText(logOn.ServerName, sizeof logOn.ServerName, c.ServerName());
  CopyText(logOn.DatabaseName, sizeof logOn.DatabaseName, c.DatabaseName());
  CopyText(logOn.UserID, sizeof logOn.UserID, c.UserID());
  CopyText(logOn.Password, sizeof logOn.Password, c.Password());
  engine_->Check(engine_->Get(entry::RpeSetNthTableLogOnInfo)(turn.job, 0, &logOn, 1), turn.job, context);
}

void TRpe::SendSelection(const ReportTurn& turn) {
  const std::vector<std::string>& lines = turn.selection.Formula();
  if (lines.empty()) return;
  const char* context = "Method: Selection <Send>";
  try {
    RpeTextHandle handle = nullptr;
    int16_t length = 0;
    std::string stored;
    engine_->Check(engine_->Get(entry::RpeGetSelectionFormula)(turn.job, &handle, &length), turn.job,
                   context);
    engine_->Check(engine_->TakeText(handle, length, stored), turn.job, context);
    std::string formula;
    if (turn.selection.Replace()) {
      if (detail::LinesEachEnded(lines) == detail::LinesEachEnded(detail::SplitLines(stored))) return;
      formula = detail::LinesJoined(lines);
    } else {
      // The stored formula and the lines must both hold.
      std::vector<std::string> combined = detail::SplitLines(stored);
      if (!combined.empty()) combined.push_back(" and ");
      combined.insert(combined.end(), lines.begin(), lines.end());
      formula = detail::LinesJoined(combined);
    }
    engine_->Check(engine_->Get(entry::RpeSetSelectionFormula)(turn.job, formula.c_str()), turn.job, context);
    engine_->Check(engine_->Get(entry::RpeCheckSelectionFormula)(turn.job), turn.job, context);
  } catch (const std::bad_alloc&) {
    errors_->Raise(detail::OwnError::OutOfMemory, "Method: Selection <Send>");
  }
}

void TRpe::SendPrintOptions(RpeJob job) {
  const char* context = "Method: PrintOptions <Send>";
  RpePrintOptions options{};
  options.structSize = sizeof options;
  engine_->Check(engine_->Get(entry::RpeGetPrintOptions)(job, &options), job, context);
  options.outputFileName[sizeof options.outputFileName - 1] = '\0';
  // The output file name is known to engines of version 7 on; the
  // component's is empty, so any name differs from it whatever its case.
  const bool fileNameDiffers = version_.Major >= 7 && options.outputFileName[0] != '\0';
  if (options.startPageN == kStartPage && options.stopPageN == kStopPage &&
      options.nReportCopies == kCopies && options.collation == kCollation && !fileNameDiffers)
    return;
  options.startPageN = kStartPage;
  options.stopPageN = kStopPage;
  options.nReportCopies = kCopies;
  options.collation = kCollation;
  if (version_.Major >= 7) std::memset(options.outputFileName, 0, sizeof options.outputFileName);
  engine_->Check(engine_->Get(entry::RpeSetPrintOptions)(job, &options), job, context);
}

void TRpe::SendWindowSettings(RpeJob job) {
  const char* context = "Method: WindowButtonBar <Send>";
  const TRpeWindowButtonBar& bar = buttonBar_;
  engine_->Check(engine_->Get(entry::RpeShowPrintControls)(job, bar.Visible()), job, context);
  if (version_.Major < 6) return;
  RpeWindowOptions options{};
  options.structSize = sizeof options;
  options.hasGroupTree = bar.GroupTree();
  options.canDrillDown = bar.AllowDrillDown();
  options.hasNavigationControls = bar.NavigationCtls();
  options.hasCancelButton = bar.CancelBtn();
  options.hasPrintButton = bar.PrintBtn();
  options.hasExportButton = bar.ExportBtn();
  options.hasZoomControl = bar.ZoomCtl();
  options.hasCloseButton = bar.CloseBtn();
  options.hasProgressControls = bar.ProgressCtls();
  options.hasSearchButton = bar.SearchBtn();
  options.hasPrintSetupButton = bar.PrintSetupBtn();
  options.hasRefreshButton = bar.RefreshBtn();
  engine_->Check(engine_->Get(entry::RpeSetWindowOptions)(job, &options), job, context);
  // The cursors are read only: the component's are all the default ones, so
  // nothing is written back.
  RpeTrackCursorInfo cursors{};
  cursors.structSize = sizeof cursors;
  engine_->Check(engine_->Get(entry::RpeGetTrackCursorInfo)(job, &cursors), job,
                 "Method: WindowCursor <Send>");
}

void TRpe::SendOutput(RpeJob job) {
  const auto toWindowFn = engine_->Get(entry::RpeOutputToWindow);
  const auto toPrinterFn = engine_->Get(entry::RpeOutputToPrinter);
  switch (output_) {
    case toWindow: {
      uint32_t style = RPE_WS_VISIBLE | RPE_WS_OVERLAPPEDWINDOW;
      if (windowState_ == forms::TWindowState::wsMaximized) style |= RPE_WS_MAXIMIZE;
      engine_->Check(toWindowFn(job, "", RPE_DEFAULT_POSITION, RPE_DEFAULT_POSITION, RPE_DEFAULT_POSITION,
                                RPE_DEFAULT_POSITION, style, 0),
                     job, "Method: SendOutput");
      return;
    }
    case toPrinter:
      engine_->Check(toPrinterFn(job, static_cast<int16_t>(kCopies)), job, "Method: SendOutput");
      return;
    case toExport:
      break;
  }
  const char* context = "Method: ExportOptions <Send>";
  // The engine has one format library, for HTML; it takes the extended kind.
  if (export_.FileType() != HTML32ext) errors_->Raise(detail::OwnError::ExportFormatNotAvailable, context);
  RpeHtmlOptions html{};
  html.structSize = sizeof html;
  CopyText(html.fileName, sizeof html.fileName, export_.FileName());
  RpeDiskOptions disk{};
  disk.structSize = sizeof disk;
  CopyText(disk.fileName, sizeof disk.fileName, export_.FileName());
  RpeExportOptions options{};
  options.structSize = sizeof options;
  CopyText(options.formatDLLName, sizeof options.formatDLLName, RPE_HTML_FORMAT_DLL);
  options.formatType = RPE_HTML32_EXTENDED;
  options.formatOptions = &html;
  CopyText(options.destinationDLLName, sizeof options.destinationDLLName, RPE_DISK_DESTINATION_DLL);
  options.destinationType = RPE_TO_DISK_FILE;
  options.destinationOptions = &disk;
  engine_->Check(engine_->Get(entry::RpeExportTo)(job, &options), job, context);
}

void TRpe::RegisterEvents(RpeJob job) {
  if (output_ != toWindow || !windowEvents_ || version_.Major <= 5) return;
  RpeEnableEventInfo events{};
  events.structSize = sizeof events;
  // The close handler takes the activation switch along with the close switch.
  events.closePrintWindowEvent = wOnCloseWindow ? 1 : 0;
  events.activatePrintWindowEvent = wOnCloseWindow ? 1 : 0;
  engine_->Check(engine_->Get(entry::RpeEnableEvent)(job, &events), job, "Method: Execute <EnableEvent>");
  engine_->Check(engine_->Get(entry::RpeSetEventCallback)(job, &TRpe::EventCallback, this), job,
                 "Method: Execute <SetEventCallback>");
}

bool TRpe::StartJob(RpeJob job) {
  if (engine_->Get(entry::RpeStartPrintJob)(job, 1)) return true;
  if (IsPassedOverAtStart(engine_->Get(entry::RpeGetErrorCode)(job))) return false;
  engine_->RaiseEngineError(job, "Method: Execute <StartPrintJob>");
}

void TRpe::SendZoom(RpeJob job) {
  const int16_t level = zoom_.Magnification();
  if (!((level >= 0 && level <= 2) || (level >= 25 && level <= 400))) return;
  engine_->Check(engine_->Get(entry::RpeZoomPreviewWindow)(job, level), job, "Method: WindowZoom <Send>");
}

}  // namespace component
