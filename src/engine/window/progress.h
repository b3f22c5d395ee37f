#pragma once
#include <memory>

#include "engine/output/report_sink.h"

namespace rpe {

// The engine's progress dialog while a job reads and renders: records read
// and selected, and a Cancel button. Shown only with a display and when the
// job enabled it; cancelled() is true once the user pressed Cancel.
std::unique_ptr<RunMonitor> MakeProgressMonitor(bool enabled, const QString& title);

}  // namespace rpe
