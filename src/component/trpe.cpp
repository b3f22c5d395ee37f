#include "component/trpe.h"

#include <filesystem>

#include "component/engine_library.h"
#include "component/error_road.h"
#include "component/report_turn.h"
#include "component/version_rule.h"
#include "forms/application.h"
#include "platform/library_search.h"
#include "platform/version_block.h"

namespace component {
namespace {

constexpr const char* kLibraryName = "RPE32.DLL";

// Letters a-z compare without case; every other byte exactly.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  for (size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// A directory of that name does not count as a report. The calls taking an error code do not throw
// on file system errors.
bool ReportFileExists(const std::string& name) {
  std::error_code error;
  return std::filesystem::exists(name, error) && !std::filesystem::is_directory(name, error);
}

}  // namespace

TRpe::TRpe(forms::TComponent* owner)
    : forms::TComponent(owner),
      errors_(std::make_unique<detail::ErrorRoad>(*this)),
      engine_(std::make_unique<detail::EngineLibrary>(*errors_)) {}

TRpe::~TRpe() {
  destroying_ = true;
  // Nothing may be reported from here on: failures of the closing calls are
  // passed over, and entry points are only taken where they exist.
  if (engine_->IsLoaded()) {
    if (auto close = engine_->Find(entry::RpeClosePrintJob)) {
      for (const auto& subreport : subreports_) close(subreport->job);
      if (job_) close(job_);
    }
    if (engineOpen_) {
      if (auto closeEngine = engine_->Find(entry::RpeCloseEngine)) closeEngine();
    }
    engine_->Release();
  }
}

const std::string& TRpe::LastErrorString() const { return errors_->LastText(); }
int16_t TRpe::LastErrorNumber() const { return errors_->LastNumber(); }

void TRpe::Loaded() {
  if (loadEngineOnUse_) return;
  try {
    EnsureEngine();
  } catch (const detail::Abandoned&) {
  }
}

void TRpe::EnsureEngine() {
  if (!engineOpen_) OpenEngine();
}

void TRpe::OpenEngine() {
  const std::string path = platform::SearchLibrary(kLibraryName);
  const platform::VersionInfo info =
      path.empty() ? platform::VersionInfo{platform::VersionStep::GetFileVersionInfoSize, {}, {}}
                   : platform::ReadVersionInfo(path);
  if (info.failedStep != platform::VersionStep::None)
    errors_->Raise(detail::OwnError::NoVersionInformation,
                   std::string("Function: ") + platform::VersionStepName(info.failedStep));

  version_.FileVersion = detail::Trimmed(platform::FileVersionText(info));
  const detail::EngineVersion version = detail::ParseFileVersion(version_.FileVersion);
  version_.Major = version.major;
  version_.Minor = version.build;
  if (!detail::IsAcceptedVersion(version))
    throw ERpeError(
        detail::ErrorRoad::ExceptionText(int16_t(detail::OwnError::IncompatibleVersion),
                                         detail::OwnErrorText(detail::OwnError::IncompatibleVersion) +
                                             ("\nRPE32.DLL being loaded: " + version_.FileVersion)));

  // The file whose version was read is the one loaded.
  if (!engine_->Load(path)) errors_->Raise(detail::OwnError::EngineNotLoaded);
  if (!engine_->Get(entry::RpeOpenEngine)()) {
    if (auto closeEngine = engine_->Find(entry::RpeCloseEngine)) closeEngine();
    engine_->Release();
    errors_->Raise(detail::OwnError::EngineNotOpened, "Method: OpenPrintEngine");
  }
  engineOpen_ = true;
  const auto getVersion = engine_->Get(entry::RpeGetVersion);
  version_.DLL = getVersion(RPE_GV_DLL);
  version_.Engine = getVersion(RPE_GV_ENGINE);
}

int16_t TRpe::EnsureJob() {
  EnsureEngine();
  // An open job is reused only while its report file is still there.
  if (reportName_.empty()) errors_->Raise(detail::OwnError::NoReportName);
  if (!ReportFileExists(reportName_)) errors_->Raise(detail::OwnError::ReportNotFound);
  if (job_) return job_;
  const RpeJob job = engine_->Get(entry::RpeOpenPrintJob)(reportName_.c_str());
  if (!job) engine_->RaiseEngineError(0, "Method: OpenPrintJob");
  job_ = job;
  return job_;
}

void TRpe::CloseJobs() {
  const auto close = engine_->Get(entry::RpeClosePrintJob);
  while (!subreports_.empty()) {
    const RpeJob job = subreports_.back()->job;
    subreports_.pop_back();
    engine_->Check(close(job), job, "Method: ClosePrintJob");
  }
  subreportsRead_ = false;
  const RpeJob job = job_;
  job_ = 0;
  engine_->Check(close(job), job, "Method: ClosePrintJob");
}

void TRpe::SetReportName(const std::string& name) {
  // A name differing only in the case of a-z keeps the old spelling, the open job and the
  // settings. Settings made while no job is open also survive a new name.
  if (SameNameIgnoringCase(name, reportName_)) return;
  if (job_) {
    // Every per-report setting belonged to the old report.
    connect_ = TRpeConnect();
    selection_ = TRpeSelectionFormula();
    paramFields_.Clear();
    errors_->Clear();
    try {
      CloseJobs();
    } catch (const detail::Abandoned&) {
    }
  }
  reportName_ = name;
}

void TRpe::SetWindowState(forms::TWindowState state) {
  windowState_ = state;
  if (!job_) return;
  try {
    if (const RpeWindowId window = engine_->Get(entry::RpeGetWindowHandle)(job_))
      forms::ShowWindowById(window, state);
  } catch (const detail::Abandoned&) {
  }
}

}  // namespace component
