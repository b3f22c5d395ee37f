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

// `value` as it is bound over ODBC to a server that is or is not MariaDB or
// MySQL. Qt's ODBC driver counts a text's terminating NUL in its length.
// Most drivers stop at it; MariaDB's sends it on, and no text would match.
// To such a server a text goes as its UTF-8 bytes instead, which it reads
// in the connection's character set.
QVariant BoundValue(const QVariant& value, bool mySql);

}  // namespace rpe
