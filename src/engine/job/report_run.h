#pragma once
// One run of a report into a sink: the main report's records with its
// sections and subreports, streamed record by record, in steps.
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/data/log_on.h"
#include "engine/output/report_run.h"
#include "engine/report/report_definition.h"

namespace rpe {

// How one report part (the main report or a subreport) reads its records.
struct PartSettings {
  std::optional<LogOn> logOn;
  QString selectionFormula;
  bool useSavedData = true;  // saved rows, where the report has them, instead of the database
};

struct RunInput {
  const ReportDefinition* report = nullptr;
  int job = 0;  // names the run's connections
  PartSettings main;
  std::map<QString, PartSettings> subreports;  // by name; a missing one runs as stored
  std::function<QVariant(const ParameterDefinition&)> parameterValue;
  int16_t sinkErrorCode = 0;  // the code of a sink's refusal: RPE_ERR_EXPORT or RPE_ERR_PRINT_FAILED
};

// The report title with the parameters' values put in.
QString RunTitle(const RunInput& input);

// Starts a run of the report, to be made in steps. Once begun, the sink is
// ended with finish(), or with abort() when the run fails; failures, a
// cancel by the monitor included (RPE_ERR_CANCELLED), are EngineErrors. A
// formula or a log-on that fails does so here, before the sink is begun.
std::unique_ptr<ReportSteps> StartReport(RunInput input, ReportSink& sink, RunMonitor& monitor);

// The whole run at once.
void RunReport(RunInput input, ReportSink& sink, RunMonitor& monitor);

}  // namespace rpe
