#pragma once
#include <QString>

namespace rpe {

// The ODBC connection string with the settings its driver needs to stream a
// large result and to write no log files, for each such setting the string
// leaves out. psqlODBC and the SQLite ODBC driver, by default, read the whole
// result into memory first.
// `logsTurnedOff` tells whether the driver's logging was turned off here, the
// string asking for none of its logs.
QString WithDriverSettings(const QString& connection, bool* logsTurnedOff);

// psqlODBC falls back to its driver entry's logging once its last connection
// is closed, and logs that closing itself: removes the log files it then
// wrote for this process in /tmp.
void RemovePsqlOdbcLogs();

}  // namespace rpe
