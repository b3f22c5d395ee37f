#pragma once
#include <QString>

#include "engine/window/window_options.h"

namespace rpe {

struct PrintRequest {
  QString title;
  int copies = 1;
  int startPage = 0, stopPage = 0;  // 0: from the first / to the last page
  int collation = 2;                // 0 uncollated, 1 collated, 2 the printer's default
  QString outputFileName;           // empty: the printer itself
  ReportRun run;
};

// Prints on the default CUPS destination. False with *error when there is no
// usable printer or printing fails; *cancelled when the user cancelled.
bool PrintReport(const PrintRequest& request, RunMonitor& monitor, QString* error, bool* cancelled);

}  // namespace rpe
