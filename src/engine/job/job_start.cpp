/*
 * Starting a job checks that it may run, builds its output from the settings and hands over a run
 * of the report. An export reads the report to its end here, while the printer and the preview
 * window get a function that starts a run when they call it. That function and the window's event
 * handler hold the job's number, not its address, and look the job up on each call.
 */
#include "engine/job/job.h"
#include "engine/job/job_table.h"
#include "engine/job/report_run.h"
#include "engine/output/html_sink.h"
#include "engine/output/printer.h"
#include "engine/report/engine_error.h"
#include "engine/window/preview.h"
#include "engine/window/progress.h"

namespace rpe {
namespace {

// Its destructor also clears the flag when a failure leaves start by an exception; otherwise the
// job would answer RPE_ERR_JOB_BUSY from then on.
class RunningFlag {
 public:
  explicit RunningFlag(bool& flag) : flag_(flag) { flag_ = true; }
  ~RunningFlag() { flag_ = false; }

 private:
  bool& flag_;
};

}  // namespace

Job::~Job() { closePreview(); }

void Job::closePreview() {
  if (!preview_) return;
  PreviewWindow* window = preview_;
  // Cleared before the closing call, so code reached from it sees no window, and a nested
  // closePreview returns at once.
  preview_ = nullptr;
  ClosePreview(window);
}

// The run that the printer and the preview window start, perhaps more than
// once (the window lays out its pages, prints and exports with it). It
// finds its job anew each time, as the job may have been closed since; the
// window ends a run under way before its job is closed.
ReportRun Job::previewRun() const {
  const int16_t number = number_;
  return [number](ReportSink& sink, RunMonitor& monitor) {
    const Job* job = JobTable::instance().find(number);
    if (!job) Fail(RPE_ERR_BAD_JOB, QStringLiteral("Print job %1 is closed").arg(number));
    // Gathered at each call, so a later run of the same window uses the settings the job has by
    // then.
    RunInput input = job->runInput();
    input.sinkErrorCode = RPE_ERR_PRINT_FAILED;
    return StartReport(std::move(input), sink, monitor);
  };
}

void Job::start() {
  if (isSubreport())
    Fail(RPE_ERR_BAD_JOB, QStringLiteral("Subreport job cannot be started on its own, only with its main report"));
  if (running_) Fail(RPE_ERR_JOB_BUSY, QStringLiteral("Print job is running already"));
  // Set only after the busy check, which would otherwise refuse every start.
  RunningFlag running(running_);
  const QString title = RunTitle(runInput());
  switch (output_.kind) {
    case OutputKind::None:
      Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Print job has no output chosen (window, printer or export)"));
    case OutputKind::Export: {
      HtmlSink sink(output_.exportFile);
      const auto monitor = MakeProgressMonitor(progressDialog_, title);
      RunInput input = runInput();
      // The code the run fails with when the sink cannot begin or finish.
      input.sinkErrorCode = RPE_ERR_EXPORT;
      RunReport(std::move(input), sink, *monitor);
      return;
    }
    case OutputKind::Printer: {
      PrintRequest request;
      request.title = title;
      request.copies = output_.copies;
      request.startPage = printOptions_.startPageN;
      request.stopPage = printOptions_.stopPageN;
      request.collation = printOptions_.collation;
      request.outputFileName = QString::fromUtf8(printOptions_.outputFileName);
      request.run = previewRun();
      const auto monitor = MakeProgressMonitor(progressDialog_, title);
      PrintReport(request, *monitor);
      return;
    }
    case OutputKind::Window: {
      // Checked before the old preview is closed, so a failure here leaves that window open.
      if (NoDisplay()) Fail(RPE_ERR_NO_DISPLAY, QStringLiteral("No display to show the preview window on"));
      closePreview();
      PreviewRequest request;
      request.title = output_.windowTitle;
      request.reportTitle = title;
      request.left = output_.left;
      request.top = output_.top;
      request.width = output_.width;
      request.height = output_.height;
      request.maximized = output_.maximized;
      request.buttons = buttons_;
      request.run = previewRun();
      request.progressDialog = progressDialog_;
      request.exportSink = [](const QString& fileName) { return std::make_unique<HtmlSink>(fileName); };
      const int16_t number = number_;
      request.onEvent = [number](int eventId) { return WindowEvent(number, eventId); };
      preview_ = OpenPreview(request);
      return;
    }
  }
}

RpeWindowId Job::windowId() const { return preview_ ? PreviewWindowId(preview_) : 0; }

void Job::zoom(int16_t level) {
  if (windowId() == 0) Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Print job has no open preview window to zoom"));
  // Both ranges include their ends: 2, 25 and 400 pass, while 3, 24 and 401 fail.
  if (!((level >= 0 && level <= 2) || (level >= 25 && level <= 400)))
    Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Zoom level %1 is not 0, 1, 2 or a percentage from 25 to 400").arg(level));
  ZoomPreview(preview_, level);
}

// True is also the answer when nobody handles the event; false comes only from a callback that
// returns 0.
bool Job::WindowEvent(int16_t number, int eventId) {
  Job* job = JobTable::instance().find(number);
  if (!job) return true;
  // Closing has its own switch, activation and deactivation share one, and other events are not
  // passed on.
  const bool wanted = eventId == RPE_CLOSE_PRINT_WINDOW_EVENT ? job->events_.closePrintWindowEvent != 0
                      : eventId == RPE_ACTIVATE_PRINT_WINDOW_EVENT || eventId == RPE_DEACTIVATE_PRINT_WINDOW_EVENT
                          ? job->events_.activatePrintWindowEvent != 0
                          : false;
  if (!wanted || !job->callback_) return true;
  RpeGeneralPrintWindowEventInfo info{};
  info.structSize = sizeof info;
  info.job = number;
  info.windowHandle = job->windowId();
  // The callback may close the job; nothing of it is used afterwards.
  return job->callback_(int16_t(eventId), &info, job->callbackData_) != 0;
}

}  // namespace rpe
