#pragma once
// The open print jobs by number, and the error left by each one's last
// failed call (job 0 for failures without a job).
#include <QString>
#include <map>
#include <memory>

#include "engine/job/job.h"

namespace rpe {

struct JobError {
  int16_t code = 0;
  QString text;
};

class JobTable {
 public:
  static JobTable& instance();

  int16_t open(std::shared_ptr<const ReportDefinition> report);
  // The subreport's job; the same job again when it is open already.
  int16_t openSubreport(int16_t mainJob, const QString& name);
  // Closes a job and, for a main report, its subreports' jobs.
  void close(int16_t job);
  void closeAll();

  Job& get(int16_t job);  // fails with RPE_ERR_BAD_JOB when it is not open
  Job* find(int16_t job);
  // The open job of a subreport of `mainJob`, or nullptr.
  const Job* subreportJob(int16_t mainJob, const QString& name) const;

  void setError(int16_t job, const JobError& error);
  void clearError(int16_t job);
  JobError error(int16_t job) const;

 private:
  int16_t freeNumber() const;

  std::map<int16_t, std::unique_ptr<Job>> jobs_;
  std::map<int16_t, JobError> errors_;
};

}  // namespace rpe
