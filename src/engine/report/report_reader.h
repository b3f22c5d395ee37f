#pragma once
#include <QString>
#include <memory>

#include "engine/report/report_definition.h"

namespace rpe {

// Reads and checks a report file. Fails with RPE_ERR_BAD_REPORT_FILE saying
// what is wrong and where (line and column for JSON syntax, the key path for
// a wrong or missing value), the file's path after the first sentence.
std::shared_ptr<const ReportDefinition> ReadReportFile(const QString& path);

// The same for a report file's text; `path` is kept as the report's file path.
std::shared_ptr<const ReportDefinition> ParseReport(const QByteArray& json, const QString& path);

}  // namespace rpe
