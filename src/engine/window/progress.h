#pragma once
#include <chrono>
#include <memory>

#include "engine/output/report_sink.h"

namespace rpe {

// The engine's progress dialog while a job reads and renders: records read
// and selected, and a Cancel button. Shown only with a display and when the
// job enabled it, and only once the run has taken `showAfter`, so that short
// runs do not flash it; cancelled() is true once the user pressed Cancel.
std::unique_ptr<RunMonitor> MakeProgressMonitor(
    bool enabled, const QString& title,
    std::chrono::milliseconds showAfter = std::chrono::milliseconds(500));

}  // namespace rpe
