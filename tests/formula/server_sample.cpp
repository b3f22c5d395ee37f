/*
 * Builds one SQL script from the sample's SQLite rows and the schema's types, has the server run
 * it, and then selects from the copy with a formula's WHERE clause. The constructor copies first
 * and opens its named connection afterwards, noting whether MySQL answers at the other end.
 * selectedBySql finds that connection again by name and uses the same note for the dialect and for
 * the bound values, so the two agree. The destructor gives up the connection and then any driver
 * logs.
 */
#include "formula/server_sample.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

#include "engine/data/odbc_binding.h"
#include "engine/data/odbc_driver_settings.h"
#include "engine/data/select_query.h"

namespace formula_test {
namespace {

// Each table named here needs an Id column, because CopySql sorts by it and makes it the primary
// key.
const char* const kTables[] = {"Customers", "Orders"};

// The server's column type for a field of the schema's type.
QString ColumnType(Type type, bool postgres) {
  switch (type) {
    case Type::Number:
    case Type::Currency:
      return postgres ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("DOUBLE");
    case Type::Boolean:
      return QStringLiteral("BOOLEAN");
    case Type::Date:
      return QStringLiteral("DATE");
    case Type::DateTime:
      return postgres ? QStringLiteral("TIMESTAMP") : QStringLiteral("DATETIME");
    case Type::Time:
      return QStringLiteral("TIME");
    case Type::String:
      return QStringLiteral("VARCHAR(40)");
  }
  return {};
}

// A value as an SQL literal that both servers read; SQLite keeps booleans as 0 and 1.
QString Literal(const QVariant& value, Type type) {
  // NULL has to be settled first: further down, a NULL boolean would become FALSE and a NULL text
  // an empty string.
  if (value.isNull()) return QStringLiteral("NULL");
  if (type == Type::Boolean) return value.toInt() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
  if (type == Type::Number || type == Type::Currency) return value.toString();
  // Dates and times take this way too, as quoted text that the server converts to the column's
  // type. O'Brien becomes 'O''Brien'.
  return u'\'' + value.toString().replace(u'\'', QLatin1String("''")) + u'\'';
}

// The columns that SQLite declares INTEGER.
bool IsInteger(const QString& field) {
  // Goes by the field name alone, so such a column is INTEGER in either table, whatever type the
  // schema gives it.
  return field == QLatin1String("Id") || field == QLatin1String("Customer") || field == QLatin1String("Visits");
}

QByteArray CopySql(const SampleDatabase& sample, bool postgres) {
  const SampleSchema schema;
  // MariaDB takes "..." as names only when told to, and backslashes as escapes unless told not to.
  QString sql = postgres ? QString() : QStringLiteral("SET SESSION sql_mode = 'ANSI_QUOTES,NO_BACKSLASH_ESCAPES';\n");
  for (const char* table : kTables) {
    QSqlQuery rows(sample.database());
    EXPECT_TRUE(rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY Id").arg(QLatin1String(table))));
    // Taken before the first next(), so that a table without rows would still be created.
    const QSqlRecord record = rows.record();
    QStringList columns;
    std::vector<Type> types;
    for (int i = 0; i < record.count(); ++i) {
      const QString field = record.fieldName(i);
      // Every column of the sample tables must be known to SampleSchema, as the result is
      // dereferenced at once. types[i] stays the type of column i for the literals below.
      types.push_back(*schema.fieldType({QLatin1String(table), field}));
      columns << u'"' + field + QStringLiteral("\" ") +
                     (IsInteger(field) ? QStringLiteral("INTEGER") : ColumnType(types.back(), postgres)) +
                     (field == QLatin1String("Id") ? QStringLiteral(" PRIMARY KEY") : QString());
    }
    // Several samples may use one server, so a copy made earlier is dropped before the table is
    // created.
    sql += QStringLiteral("DROP TABLE IF EXISTS \"%1\";\n").arg(QLatin1String(table));
    sql += QStringLiteral("CREATE TABLE \"%1\" (%2);\n").arg(QLatin1String(table), columns.join(u','));
    while (rows.next()) {
      QStringList values;
      for (int i = 0; i < record.count(); ++i) values << Literal(rows.value(i), types[size_t(i)]);
      // Both places are filled by one arg() call, so a %1 inside a value stays text; chained calls
      // would replace it.
      sql += QStringLiteral("INSERT INTO \"%1\" VALUES (%2);\n").arg(QLatin1String(table), values.join(u','));
    }
  }
  return sql.toUtf8();
}

}  // namespace

ServerSample::ServerSample(const SampleDatabase& sample, const servers::OdbcServer& server, Road road)
    : server_(server), road_(road), connection_(QUuid::createUuid().toString()) {
  const bool postgres = QLatin1String(server.client) == QLatin1String("psql");
  EXPECT_TRUE(servers::RunSql(server, CopySql(sample, postgres)));
  QSqlDatabase db;
  if (road == Road::QPSQL) {
    // The connection name is a fresh UUID, which lets several samples stay open side by side.
    db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(servers::Port(server).toInt());
    db.setDatabaseName(QStringLiteral("shop"));
  } else {
    db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connection_);
    db.setDatabaseName(rpe::WithDriverSettings(servers::ConnectionString(server), &logsTurnedOff_));
  }
  db.setUserName(QStringLiteral("clerk"));
  db.setPassword(servers::Password());
  if (!db.open()) ADD_FAILURE() << db.lastError().text().toStdString();
  mySql_ = road == Road::ODBC && rpe::ReachesMySql(db);
}

ServerSample::~ServerSample() {
  // The handle is a temporary that ends with this statement; removeDatabase wants no handle left
  // in use.
  QSqlDatabase::database(connection_).close();
  QSqlDatabase::removeDatabase(connection_);
  if (logsTurnedOff_) rpe::RemovePsqlOdbcLogs();
}

std::optional<Ids> ServerSample::selectedBySql(const Formula& formula, const QString& table) const {
  const QSqlDatabase db = QSqlDatabase::database(connection_);
  const QSqlDriver& driver = *db.driver();
  const rpe::SqlDriver kind = road_ == Road::QPSQL ? rpe::SqlDriver::PostgreSQL : rpe::SqlDriver::ODBC;
  const auto where = formula.toSql(rpe::DialectOf(kind, mySql_), [&driver](const FieldRef& field) {
    return driver.escapeIdentifier(field.table, QSqlDriver::TableName) + u'.' +
           driver.escapeIdentifier(field.field, QSqlDriver::FieldName);
  });
  if (!where) return std::nullopt;
  // A copy, since the translated clause is const and its values are adapted to the driver in
  // place.
  rpe::formula::SqlWhere bound = *where;
  for (QVariant& value : bound.values) value = rpe::BoundValue(value, mySql_);
  return SelectedWhere(db, driver.escapeIdentifier(table, QSqlDriver::TableName), formula, bound);
}

}  // namespace formula_test
