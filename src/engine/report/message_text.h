#pragma once
#include <QString>

namespace rpe {

// Callers may show an engine message only up to its first full stop, so a
// name or text quoted in that first sentence has its full stops written as
// the look-alike one-dot leader (U+2024).
QString WithoutFullStops(QString text);

// errno's text as it stands after a colon in such a first sentence.
QString ErrnoText(int error);

// A file's absolute name as it stands in such a first sentence.
QString ShownFileName(const QString& path);

// A message about the report file, "Report file ..." as the engine words it,
// with the file's name written in after those words.
QString NamingReportFile(const QString& message, const QString& path);

}  // namespace rpe
