/*
 * Builds a run that reads the example orders report and produces it in a single step, each
 * parameter taking its default value.
 */
#pragma once
// The sample report, run with its parameters' defaults.
#include "engine/job/report_run.h"
#include "engine/report/report_reader.h"
#include "engine/window/window_options.h"
#include "engine_gui/report_runs.h"

namespace engine_gui_test {

inline rpe::ReportRun SampleRun() {
  return WholeRun([](rpe::ReportSink& sink, rpe::RunMonitor& monitor) {
    const auto report = rpe::ReadReportFile(QStringLiteral(REPORT_BIN_DIR "/../examples/orders.json"));
    rpe::RunInput input;
    // A bare pointer: `report` has to stay alive until RunReport returns.
    input.report = report.get();
    input.job = 1;
    input.main.selectionFormula = report->data.selectionFormula;
    input.parameterValue = [](const rpe::ParameterDefinition& p) { return p.defaultValue; };
    rpe::RunReport(input, sink, monitor);
  });
}

}  // namespace engine_gui_test
