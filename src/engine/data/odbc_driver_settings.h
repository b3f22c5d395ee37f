#pragma once
#include <QString>

namespace rpe {

// The ODBC connection string with the settings its driver needs to stream a
// large result, for each such setting the string leaves out. psqlODBC, by
// default, reads the whole result into memory first.
QString WithDriverSettings(const QString& connection);

}  // namespace rpe
