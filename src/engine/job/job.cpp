#include "engine/job/job.h"

#include "engine/data/odbc_attributes.h"
#include "engine/job/job_table.h"
#include "engine/report/engine_error.h"
#include "engine/report/report_schema.h"

namespace rpe {
namespace {

// A subreport handle: the section in the high half, the subreport's
// position in it, from 1, in the low half.
uint32_t MakeHandle(int16_t section, int16_t n) { return (uint32_t(section) << 16) | uint32_t(n + 1); }

}  // namespace

Job::Job(int16_t number, std::shared_ptr<const ReportDefinition> report)
    : number_(number), mainJob_(number), report_(std::move(report)) {
  for (const ParameterDefinition& definition : report_->parameters) parameters_.emplace_back(definition);
  printOptions_.structSize = sizeof printOptions_;
  printOptions_.nReportCopies = 1;
  printOptions_.collation = 2;
  cursors_.structSize = sizeof cursors_;
  events_.structSize = sizeof events_;
}

Job::Job(int16_t number, const Job& main, const SubreportDefinition& subreport) : Job(number, main.report_) {
  mainJob_ = main.number();
  subreport_ = &subreport;
  // The delegated constructor filled these in, but parameter values are kept by the main job;
  // asked on a subreport's job, parameterValue gives the default.
  parameters_.clear();
}

int16_t Job::sectionCount() const { return isSubreport() ? 0 : int16_t(kSectionCount); }

int16_t Job::subreportCount(int16_t section) const {
  if (section < 0 || section >= sectionCount())
    Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Section %1 is not among the report's sections").arg(section));
  return int16_t(report_->sections[size_t(section)].subreports.size());
}

uint32_t Job::subreportHandle(int16_t section, int16_t n) const {
  if (n < 0 || n >= subreportCount(section))
    Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Subreport %1 is not in section %2").arg(n).arg(section));
  // Counting from 1 keeps the first subreport of section 0 apart from handle 0; section 2 with n =
  // 0 gives 0x00020001.
  return MakeHandle(section, n);
}

const SubreportDefinition& Job::subreportOf(uint32_t handle) const {
  const int section = int(handle >> 16), n = int(handle & 0xFFFF) - 1;
  // The section is compared as an int before it is narrowed: 0xFFFF is refused as 65535 and does
  // not turn into -1. Handle 0 gives n = -1 and is refused too.
  if (section >= sectionCount() || n < 0 || n >= subreportCount(int16_t(section)))
    Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Subreport handle %1 is not known").arg(handle));
  return report_->sections[size_t(section)].subreports[size_t(n)];
}

void Job::setLogOn(int16_t table, const LogOn& logOn, bool propagate) {
  if (table < 0 || table >= tableCount())
    Fail(RPE_ERR_BAD_ARGUMENT,
         QStringLiteral("Table %1 is not among the report's %2 tables").arg(table).arg(tableCount()));
  // Refused here already, so that nothing of such a log-on is kept.
  if (report_->dataSource.driver == SqlDriver::ODBC) CheckOdbcLogOn(logOn.database, logOn.user, logOn.password);
  logOn_ = logOn;
  logOnPropagates_ = logOnPropagates_ || propagate;
}

// An empty formula that was set still replaces the report's, since only an unset optional falls
// back.
QString Job::selectionFormula() const { return selectionFormula_.value_or(data().selectionFormula); }

void Job::checkSelectionFormula() const {
  const Job& main = isSubreport() ? JobTable::instance().get(mainJob_) : *this;
  const ReportSchema schema(data(), report_->parameters,
                            [&main](const ParameterDefinition& p) { return main.parameterValue(p); });
  CompileFormula(selectionFormula(), schema, QStringLiteral("Selection formula"));
}

QVariant Job::parameterValue(const ParameterDefinition& definition) const {
  for (const ParameterField& field : parameters_)
    if (field.definition == &definition) return field.runValue();
  return definition.defaultValue;
}

PartSettings Job::partSettings(bool withPropagatedLogOn, const Job* mainJob) const {
  PartSettings settings;
  settings.selectionFormula = selectionFormula();
  settings.useSavedData = !savedDataDiscarded_ && !(mainJob && mainJob->savedDataDiscarded_);
  settings.logOn = logOn_;
  // A subreport's own log-on wins; the main job's fills in only where it has none.
  if (!settings.logOn && withPropagatedLogOn && mainJob) settings.logOn = mainJob->logOn_;
  return settings;
}

RunInput Job::runInput() const {
  RunInput input;
  input.report = report_.get();
  input.job = number_;
  input.main = partSettings(false, nullptr);
  for (const Section& section : report_->sections)
    for (const SubreportDefinition& sub : section.subreports) {
      PartSettings settings;
      if (const Job* open = JobTable::instance().subreportJob(number_, sub.name)) {
        settings = open->partSettings(logOnPropagates_, this);
      } else {
        settings.selectionFormula = sub.data.selectionFormula;
        settings.useSavedData = !savedDataDiscarded_;
        if (logOnPropagates_) settings.logOn = logOn_;
      }
      input.subreports[sub.name] = settings;
    }
  // The function holds this job's address and input.report is a bare pointer, so the job must
  // outlive the RunInput. Values are looked up when asked for, not now.
  input.parameterValue = [this](const ParameterDefinition& p) { return parameterValue(p); };
  return input;
}

}  // namespace rpe
