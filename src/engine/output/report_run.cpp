/*
 * Calls step() until it returns true; an exception from it ends the loop and passes through.
 */
#include "engine/output/report_run.h"

namespace rpe {

void RunToEnd(ReportSteps& steps) {
  constexpr int kRecordsPerStep = 4096;
  while (!steps.step(kRecordsPerStep)) {
  }
}

void RunToEnd(const ReportRun& run, ReportSink& sink, RunMonitor& monitor) { RunToEnd(*run(sink, monitor)); }

}  // namespace rpe
