/*
 * Words names and system errors so that they add no full stop to a message's first sentence.
 */
#include "engine/report/message_text.h"

#include <QFileInfo>
#include <cstring>

namespace rpe {

QString WithoutFullStops(QString text) { return text.replace(u'.', QChar(0x2024)); }

QString ErrnoText(int error) { return WithoutFullStops(QString::fromLocal8Bit(std::strerror(error)).toLower()); }

QString ShownFileName(const QString& path) { return WithoutFullStops(QFileInfo(path).absoluteFilePath()); }

// "Report file is larger" becomes "Report file NAME is larger"; a message that starts otherwise
// follows the name and a colon.
QString NamingReportFile(const QString& message, const QString& path) {
  static const QString subject = QStringLiteral("Report file");
  const QString name = WithoutFullStops(path);
  if (!message.startsWith(subject)) return subject + u' ' + name + QStringLiteral(": ") + message;
  return subject + u' ' + name + message.mid(subject.size());
}

}  // namespace rpe
