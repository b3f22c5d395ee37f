#pragma once
#include <functional>

#include "engine/output/report_sink.h"

namespace rpe {

// A run of the job's report into any sink; the preview window uses it to lay
// out its pages, to print and to export. A failure is an EngineError, one
// that the monitor cancelled with RPE_ERR_CANCELLED.
using ReportRun = std::function<void(ReportSink& sink, RunMonitor& monitor)>;

}  // namespace rpe
