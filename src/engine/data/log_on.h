#pragma once
#include <QString>

#include "engine/report/report_definition.h"

namespace rpe {

// A log-on given to a job; an empty field keeps the report's stored value.
struct LogOn {
  QString server;
  QString database;
  QString user;
  QString password;
};

// Where and as whom a report part connects.
struct ConnectionTarget {
  SqlDriver driver = SqlDriver::SQLite;
  QString server;  // a SQLite file is already resolved to a path
  QString database;
  QString user;
  QString password;
};

// The report's stored data source with the log-on laid over it. A stored
// SQLite file name is relative to the report file's folder; one given by the
// log-on is used as given (relative to the working directory).
ConnectionTarget ResolveTarget(const ReportDefinition& report, const LogOn* logOn);

}  // namespace rpe
