#pragma once
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

namespace rpe {

// The name of the database system an open ODBC connection reaches, as its
// driver reports it ("PostgreSQL", "MariaDB", "SQLite"); empty when the
// driver does not say.
QString OdbcDbmsName(const QSqlDatabase& db);

// Whether it is a MariaDB or MySQL server.
bool ReachesMySql(const QSqlDatabase& db);

// Qt's ODBC driver counts a text's terminating NUL in its length. Most
// drivers stop at it; MariaDB's sends it on, and no text would match. Over
// that protocol a text goes as its UTF-8 bytes instead, which the server
// reads in the connection's character set.
bool BindsTextAsBytes(const QSqlDatabase& db);

// `value` as it is bound on a connection that does or does not.
QVariant BoundValue(const QVariant& value, bool textAsBytes);

}  // namespace rpe
