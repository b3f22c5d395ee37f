#pragma once
#include <functional>
#include <memory>

#include "engine/output/report_sink.h"

namespace rpe {

// A run of a report under way, made in steps, so that the preview can show
// the pages laid out so far while the rest is read.
class ReportSteps {
 public:
  virtual ~ReportSteps() = default;
  // Writes on into the sink for about `records` more records; true once the
  // run is complete and the sink finished. A failure is an EngineError (one
  // that the monitor cancelled with RPE_ERR_CANCELLED), the sink aborted.
  virtual bool step(int records) = 0;
};

// Starts a run of the job's report into any sink; the preview window uses it
// to lay out its pages, to print and to export. A formula or a log-on that
// fails does so here, as an EngineError, before the sink is begun. The sink
// and the monitor outlive the steps.
using ReportRun = std::function<std::unique_ptr<ReportSteps>(ReportSink& sink, RunMonitor& monitor)>;

// Makes every step of a run.
void RunToEnd(ReportSteps& steps);
// Starts `run` and makes every step of it.
void RunToEnd(const ReportRun& run, ReportSink& sink, RunMonitor& monitor);

}  // namespace rpe
