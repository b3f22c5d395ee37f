#pragma once
#include <QString>
#include <functional>

#include "engine/output/report_sink.h"

namespace rpe {

// A run of the job's report into any sink; the preview window uses it to lay
// out its pages, to print and to export. False with *error on failure.
using ReportRun = std::function<bool(ReportSink& sink, RunMonitor& monitor, QString* error)>;

}  // namespace rpe
