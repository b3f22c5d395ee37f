/*
 * Owns the print jobs and hands out their numbers, in one table for the whole process. Main
 * reports and subreports share the number range, and a subreport's job is tied to its main job by
 * that job's number, which is how close() finds it. Errors sit in a second map under the same
 * numbers and go when their job closes.
 */
#include "engine/job/job_table.h"

#include <limits>
#include <vector>

#include "engine/report/engine_error.h"

namespace rpe {

JobTable& JobTable::instance() {
  static JobTable table;
  return table;
}

// The lowest free number is taken, so numbers come back into use: with 1 and 3 open, the next is
// 2.
int16_t JobTable::freeNumber() const {
  // The counter is an int because an int16_t could not pass the limit to end the loop.
  for (int n = 1; n <= std::numeric_limits<int16_t>::max(); ++n)
    if (!jobs_.count(int16_t(n))) return int16_t(n);
  Fail(RPE_ERR_NOT_ENOUGH_MEMORY, QStringLiteral("No print job number is free"));
}

int16_t JobTable::open(std::shared_ptr<const ReportDefinition> report) {
  const int16_t number = freeNumber();
  jobs_[number] = std::make_unique<Job>(number, std::move(report));
  return number;
}

int16_t JobTable::openSubreport(int16_t mainJob, const QString& name) {
  const Job& main = get(mainJob);
  if (main.isSubreport())
    Fail(RPE_ERR_BAD_JOB, QStringLiteral("Subreports have no subreports of their own"));
  const SubreportDefinition* sub = main.report().subreport(name);
  if (!sub) Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Report has no subreport of the name given"));
  if (const Job* open = subreportJob(mainJob, name)) return open->number();
  const int16_t number = freeNumber();
  jobs_[number] = std::make_unique<Job>(number, main, *sub);
  return number;
}

void JobTable::close(int16_t job) {
  const Job& main = get(job);
  // A subreport is held open during its main report's run, which reads its settings.
  if (main.running() || (main.isSubreport() && get(main.mainJob()).running()))
    Fail(RPE_ERR_JOB_BUSY, QStringLiteral("Print job %1 is running and cannot be closed now").arg(job));
  // Collected before anything is removed, as the loop walks the same map. Main job 1 with
  // subreports 2 and 3 gives 1, 2, 3, closed as 3, 2, 1.
  std::vector<int16_t> closing{job};
  for (const auto& [number, open] : jobs_)
    if (open->isSubreport() && open->mainJob() == job) closing.push_back(number);
  // Subreports first: the main job's window may still run them.
  for (auto it = closing.rbegin(); it != closing.rend(); ++it) {
    auto node = jobs_.extract(*it);  // out of the table before its destructor runs
    errors_.erase(*it);
    // This may close a preview window; find() no longer knows the number, so WindowEvent() answers
    // without the job.
    node.mapped().reset();
  }
}

void JobTable::closeAll() {
  // Running jobs are passed over because close() would fail on them.
  std::vector<int16_t> mains;
  for (const auto& [number, open] : jobs_)
    if (!open->isSubreport() && !open->running()) mains.push_back(number);
  for (int16_t number : mains) close(number);
  errors_.clear();
}

Job* JobTable::find(int16_t job) {
  const auto it = jobs_.find(job);
  return it == jobs_.end() ? nullptr : it->second.get();
}

Job& JobTable::get(int16_t job) {
  Job* found = find(job);
  if (!found) Fail(RPE_ERR_BAD_JOB, QStringLiteral("Print job %1 is not open").arg(job));
  return *found;
}

const Job* JobTable::subreportJob(int16_t mainJob, const QString& name) const {
  for (const auto& [number, open] : jobs_)
    if (open->isSubreport() && open->mainJob() == mainJob && open->subreport()->name == name) return open.get();
  return nullptr;
}

// An error for a number that is not open goes to 0, so a later job given that number does not
// inherit it.
void JobTable::setError(int16_t job, const JobError& error) { errors_[find(job) ? job : int16_t(0)] = error; }

void JobTable::clearError(int16_t job) { errors_.erase(job); }

JobError JobTable::error(int16_t job) const {
  if (job != 0 && !jobs_.count(job))
    return JobError{RPE_ERR_BAD_JOB, QStringLiteral("Print job %1 is not open").arg(job)};
  const auto it = errors_.find(job);
  return it == errors_.end() ? JobError{} : it->second;
}

}  // namespace rpe
