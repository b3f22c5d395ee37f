#include "engine/report/message_text.h"

#include <QFileInfo>
#include <cstring>

namespace rpe {

QString WithoutFullStops(QString text) { return text.replace(u'.', QChar(0x2024)); }

QString ErrnoText(int error) { return WithoutFullStops(QString::fromLocal8Bit(std::strerror(error)).toLower()); }

QString ShownFileName(const QString& path) { return WithoutFullStops(QFileInfo(path).absoluteFilePath()); }

}  // namespace rpe
