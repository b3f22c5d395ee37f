#pragma once
#include <QString>
#include <functional>
#include <memory>

#include "engine/output/report_run.h"
#include "engine/output/report_sink.h"

namespace rpe {

// The preview window's button bar: the twelve switches of the interface.
struct WindowButtons {
  bool visible = true;  // the bar as a whole
  bool groupTree = false, drillDown = false, navigation = true, cancel = false;
  bool print = true, exportButton = true, zoom = true, close = false;
  bool progress = true, search = false, printSetup = false, refresh = false;
};

// Answers a window event (RPE_*_PRINT_WINDOW_EVENT); for the close event a
// false answer keeps the window open.
using WindowEventHandler = std::function<bool(int eventId)>;

// The sink that exports a report to the named file (the export button).
using ExportSinkFactory = std::function<std::unique_ptr<ReportSink>(const QString& fileName)>;

struct PreviewRequest {
  QString title;  // empty: the window names itself after the report
  QString reportTitle;
  int left = -1, top = -1, width = -1, height = -1;  // -1: the desktop's default
  bool maximized = false;
  WindowButtons buttons;
  ReportRun run;
  WindowEventHandler onEvent;    // may be empty
  bool progressDialog = true;    // the progress dialog for the window's runs
  ExportSinkFactory exportSink;  // empty: HTML (HtmlSink)
};

}  // namespace rpe
