/*
 * Works out where a report part connects by laying the non-empty fields of a log-on over the
 * stored data source.
 */
#include "engine/data/log_on.h"

#include <QDir>
#include <QFileInfo>

namespace rpe {

ConnectionTarget ResolveTarget(const ReportDefinition& report, const LogOn* logOn) {
  const DataSource& stored = report.dataSource;
  ConnectionTarget target;
  target.driver = stored.driver;
  target.server = stored.server;
  target.database = stored.database;
  target.user = stored.user;
  const bool serverGiven = logOn && !logOn->server.isEmpty();
  // An empty name is left empty, since resolving it would yield the folder itself.
  if (target.driver == SqlDriver::SQLite && !serverGiven && !target.server.isEmpty())
    target.server = QFileInfo(report.filePath).absoluteDir().absoluteFilePath(target.server);
  if (logOn) {
    if (serverGiven) target.server = logOn->server;
    if (!logOn->database.isEmpty()) target.database = logOn->database;
    if (!logOn->user.isEmpty()) target.user = logOn->user;
    // Taken even when empty: no stored password is copied above.
    target.password = logOn->password;
  }
  return target;
}

}  // namespace rpe
