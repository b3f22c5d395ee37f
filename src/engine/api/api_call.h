#pragma once
// The frame of every C entry point: nothing throws across the C interface;
// a failure becomes the error of the job it was called for (job 0 when
// that job is not open).
#include <exception>
#include <new>

#include "engine/job/job_table.h"
#include "engine/report/engine_error.h"
#include "rpe.h"

namespace rpe {

template <typename Result, typename Body>
Result Guarded(int16_t job, Result failure, Body&& body) noexcept {
  try {
    JobTable::instance().clearError(job);
    return body();
  } catch (const EngineError& error) {
    JobTable::instance().setError(job, JobError{error.code(), error.text()});
  } catch (const std::bad_alloc&) {
    JobTable::instance().setError(job, JobError{RPE_ERR_NOT_ENOUGH_MEMORY, QStringLiteral("Not enough memory")});
  } catch (...) {
    try {
      JobTable::instance().setError(job, JobError{RPE_ERR_BAD_ARGUMENT, QStringLiteral("Print engine failed unexpectedly")});
    } catch (...) {
    }
  }
  return failure;
}

inline Job& JobOf(RpeJob job) { return JobTable::instance().get(job); }

template <typename Record>
const Record& Required(const Record* record, const char* what) {
  if (!record) Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("%1 is missing").arg(QLatin1String(what)));
  return *record;
}

}  // namespace rpe
