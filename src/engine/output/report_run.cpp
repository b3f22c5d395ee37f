#include "engine/output/report_run.h"

namespace rpe {

void RunToEnd(const ReportRun& run, ReportSink& sink, RunMonitor& monitor) {
  constexpr int kRecordsPerStep = 4096;
  const std::unique_ptr<ReportSteps> steps = run(sink, monitor);
  while (!steps->step(kRecordsPerStep)) {
  }
}

}  // namespace rpe
