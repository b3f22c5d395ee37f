#pragma once
// What the engine lets reach an ODBC driver manager and driver: a connection
// string that names a data source, and log-on values that stay values.
#include <QString>

namespace rpe {

// Fails when the connection string asks for code or files of its own choosing
// (an extension to load, a driver library by path, a file DSN to read or write).
void CheckOdbcConnectionString(const QString& connection);

// Fails when a log-on value holds a character that could end its attribute:
// drivers differ on braces (some read "}}", some none at all), so none of
// ";", "{" and "}" is passed on.
void CheckOdbcLogOn(const QString& database, const QString& user, const QString& password);

// An attribute value that needs braces to keep its blanks or "=" is put in them.
QString OdbcAttributeValue(const QString& value);

}  // namespace rpe
