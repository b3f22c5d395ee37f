#pragma once
// The bytes of a report file, read only when it is a small regular file.
#include <QByteArray>
#include <QString>

namespace rpe {

// A report file is kilobytes; anything larger is not one.
constexpr qsizetype kMaxReportFileBytes = 1024 * 1024;

// Fails with RPE_ERR_BAD_REPORT_FILE for a file that is missing, unreadable,
// not a regular file (a FIFO, device or folder is never opened for reading
// in a way that could block) or larger than kMaxReportFileBytes.
QByteArray ReadReportFileBytes(const QString& absolutePath);

}  // namespace rpe
