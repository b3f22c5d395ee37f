/*
 * Runs a formula over one small table of awkward values in two ways, row by row in the program and
 * through a WHERE clause in the database, so that the ids each way selects can be compared.
 * Constructing a MessyTable creates the rows and registers a named connection; the query methods
 * look that connection up, and the destructor closes and removes it. SQLite and ODBC read the same
 * kind of file, while PostgreSQL gets a script of its own. Both ways share one SELECT and one way
 * of reading values, so a difference comes from the condition.
 */
#include "formula/messy_tables.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

#include "engine/data/select_query.h"
#include "engine/report/typed_value.h"

namespace formula_test {

using rpe::formula::FieldRef;
using rpe::formula::Type;

namespace {

// Integers past 2^53 and at the 32- and 64-bit limits, fractions, case and
// accents, and date, date-time and time texts in forms other than the
// documented ones.
const char kSqliteRows[] = R"sql(
CREATE TABLE m (id INTEGER PRIMARY KEY, k INTEGER, big BIGINT, r REAL, s TEXT, d DATE, dt DATETIME, t TIME);
CREATE INDEX m_k ON m (k);
INSERT INTO m VALUES
 (1, 101, 9007199254740992, 101.5, 'Anna', '2024-03-01', '2024-03-01 10:30:00', '10:30:00'),
 (2, 102, 9007199254740993, 102.0, 'anna', '2024-3-1', '2024-03-01 25:00:00', '10:30'),
 (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (4, -5, -9007199254740993, -0.5, 'Ärger', '2024/03/01', '2024-03-01T10:30:00', '25:00:00'),
 (5, 0, 9223372036854775807, 1e20, 'ärger', '2024-02-30', '2024-02-30 10:00:00', '24:00:00'),
 (6, 2147483647, -9223372036854775808, 1e16, 'ÄRGER', ' 2024-03-01', ' 2024-03-01 10:30:00',
  ' 10:30:00'),
 (7, -2147483648, 4503599627370497, 3.0, 'Zürich', '2024-02-29', '2024-02-29 23:59:59', '23:59:59'),
 (8, 7, 1, 0.1, '', '0000-01-01', '2024-03-01 10:30:00.5', '00:00:00'),
 (9, 1, 2, 1e15, 'zürich ', '2023-02-29', '2024-03-01', '10:30:00.000'),
 (10, 3, 101, -2.5, 'Anna', '2024-03-01 00:00:00', '2024-03-01 00:00:00', '10:30:01');
)sql";

// The same on PostgreSQL, whose typed columns cannot hold the malformed
// texts: they are NULL there.
const char kPostgresRows[] = R"sql(
DROP TABLE IF EXISTS m;
CREATE TABLE m (id INTEGER PRIMARY KEY, k INTEGER, big BIGINT, r DOUBLE PRECISION, s TEXT, d DATE, dt TIMESTAMP,
                t TIME);
CREATE INDEX m_k ON m (k);
INSERT INTO m VALUES
 (1, 101, 9007199254740992, 101.5, 'Anna', '2024-03-01', '2024-03-01 10:30:00', '10:30:00'),
 (2, 102, 9007199254740993, 102.0, 'anna', NULL, NULL, NULL),
 (3, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 (4, -5, -9007199254740993, -0.5, 'Ärger', NULL, NULL, NULL),
 (5, 0, 9223372036854775807, 1e20, 'ärger', NULL, NULL, NULL),
 (6, 2147483647, -9223372036854775808, 1e16, 'ÄRGER', NULL, NULL, NULL),
 (7, -2147483648, 4503599627370497, 3.0, 'Zürich', '2024-02-29', '2024-02-29 23:59:59', '23:59:59'),
 (8, 7, 1, 0.1, '', NULL, '2024-03-01 10:30:00.5', '00:00:00'),
 (9, 1, 2, 1e15, 'zürich ', NULL, '2024-03-01 00:00:00', '10:30:00'),
 (10, 3, 101, -2.5, 'Anna', NULL, '2024-03-01 00:00:00', '10:30:01');
)sql";

// Runs the statements one at a time, since Qt's SQLite driver refuses several in one call, and
// stops at the first that fails. The script is cut at every semicolon, so no text value in it may
// contain one.
bool RunScript(QSqlDatabase db, const char* script) {
  for (const QString& statement : QString::fromUtf8(script).split(u';', Qt::SkipEmptyParts)) {
    // The line break after the last semicolon is a part of its own and not empty, so
    // SkipEmptyParts keeps it.
    if (statement.trimmed().isEmpty()) continue;
    QSqlQuery query(db);
    if (!query.exec(statement)) {
      ADD_FAILURE() << statement.toStdString() << ": " << query.lastError().text().toStdString();
      return false;
    }
  }
  return true;
}

}  // namespace

const char* SourceName(Source source) {
  switch (source) {
    case Source::SQLite: return "SQLite";
    case Source::PostgreSQL: return "PostgreSQL";
    case Source::ODBC: return "ODBC";
  }
  // Reached only by a value outside the enumeration.
  return "";
}

// Knows every column of m except id, which therefore has no type for a formula. The names and
// types must be kept in step with both scripts. Names are compared with their case, so "K" is not
// found.
std::optional<Type> MessySchema::fieldType(const FieldRef& field) const {
  static const std::map<QString, Type> kFields = {{"k", Type::Number}, {"big", Type::Number},
                                                  {"r", Type::Number}, {"s", Type::String},
                                                  {"d", Type::Date},   {"dt", Type::DateTime},
                                                  {"t", Type::Time}};
  const auto it = kFields.find(field.field);
  if (field.table != u"m" || it == kFields.end()) return std::nullopt;
  return it->second;
}

// Qt keeps connections in one registry for the whole program; the random name lets several tables
// exist side by side.
MessyTable::MessyTable(Source source) : source_(source) {
  const QString name = QUuid::createUuid().toString();
  const QString file = dir_.filePath(QStringLiteral("messy.db"));
  // The ODBC source also gets its file from Qt's SQLite driver, over a separate connection that is
  // closed before the real one opens.
  if (source != Source::PostgreSQL) {
    QSqlDatabase maker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name + QStringLiteral("-maker"));
    maker.setDatabaseName(file);
    if (!maker.open() || !RunScript(maker, kSqliteRows)) ADD_FAILURE() << "the SQLite table cannot be made";
    maker.close();
  }
  // Stands after the block because a connection may be removed only when no QSqlDatabase refers to
  // it any more, and maker ends with the block. For PostgreSQL there is no such connection and the
  // call does nothing.
  QSqlDatabase::removeDatabase(name + QStringLiteral("-maker"));
  QSqlDatabase db;
  switch (source) {
    case Source::SQLite:
      db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
      db.setDatabaseName(file);
      break;
    case Source::ODBC:
      db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
      db.setDatabaseName(QStringLiteral("DRIVER=SQLite3;DATABASE=") + file);
      break;
    case Source::PostgreSQL:
      // Without a port no server is tried: the constructor returns before connection_ is set and
      // before any connection is registered.
      if (qEnvironmentVariableIsEmpty("REPORT_PG_PORT")) return;
      db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
      db.setHostName(QStringLiteral("127.0.0.1"));
      db.setPort(qEnvironmentVariableIntValue("REPORT_PG_PORT"));
      db.setDatabaseName(QStringLiteral("shop"));
      db.setUserName(QStringLiteral("clerk"));
      db.setPassword(qEnvironmentVariable("REPORT_PG_PASSWORD"));
      break;
  }
  connection_ = name;
  if (!db.open()) ADD_FAILURE() << SourceName(source) << ": " << db.lastError().text().toStdString();
  // The table lives on the server and outlasts this object, so the script drops an older m first.
  // Each construction thus replaces the rows of the one before.
  if (source == Source::PostgreSQL) RunScript(db, kPostgresRows);
}

MessyTable::~MessyTable() {
  if (unavailable()) return;
  // The handle is a temporary that ends with this statement, so none is left from here when the
  // connection is removed.
  QSqlDatabase::database(connection_).close();
  QSqlDatabase::removeDatabase(connection_);
}

namespace {

// A row's values as the engine hands them to a formula: read by the field's
// declared type.
rpe::formula::RowLookup EngineRow(const QSqlRecord& record) {
  // The record is captured by value, so the lookup stays valid when the query moves to its next
  // row.
  return [record](const FieldRef& field) {
    // The declared type matters because SQLite keeps a date such as '2024-3-1' as plain text. The
    // dereference needs a field that MessySchema knows, so formulas must be compiled against that
    // schema.
    return rpe::ValueFromDatabase(record.value(field.field), *MessySchema().fieldType(field));
  };
}

// The id must stay first, because the selecting methods read it as value(0).
const QString kSelect = QStringLiteral("SELECT id, k, big, r, s, d, dt, t FROM m");

}  // namespace

// The reference answer: every row is fetched and the formula alone decides. If the query fails,
// the failure is recorded and the set comes back empty.
Ids MessyTable::selectedRowByRow(const rpe::formula::Formula& formula) const {
  QSqlQuery query(QSqlDatabase::database(connection_));
  query.setForwardOnly(true);
  EXPECT_TRUE(query.exec(kSelect)) << query.lastError().text().toStdString();
  Ids ids;
  while (query.next())
    if (formula.selects(EngineRow(query.record()))) ids.insert(query.value(0).toLongLong());
  return ids;
}

rpe::formula::SqlDialect MessyTable::dialect() const {
  switch (source_) {
    case Source::SQLite: return rpe::formula::SqlDialect::SQLite;
    case Source::PostgreSQL: return rpe::formula::SqlDialect::PostgreSQL;
    case Source::ODBC: return rpe::formula::SqlDialect::ODBC;
  }
  return rpe::formula::SqlDialect::ODBC;
}

// Returns the database's plan as text, or the statement with its error, or a note that the formula
// has no SQL form. It is meant for PostgreSQL: SQLite does not know the SET statement below, so
// there the error text comes back.
QString MessyTable::plan(const rpe::formula::Formula& formula) const {
  const QSqlDatabase db = QSqlDatabase::database(connection_);
  const QSqlDriver& driver = *db.driver();
  const auto where = formula.toSql(dialect(), [&driver](const FieldRef& f) { return rpe::QuotedField(driver, f); });
  if (!where) return QStringLiteral("decided row by row");
  QString sql = QStringLiteral("EXPLAIN ") + kSelect + QStringLiteral(" WHERE ") + where->clause;
  // Each pass replaces the first question mark left, so the values go in by order: "k > ? AND k <
  // ?" with 1 and 7 becomes "k > '1' AND k < '7'".
  for (const QVariant& value : where->values) sql.replace(sql.indexOf(u'?'), 1, u'\'' + value.toString() + u'\'');
  QSqlQuery query(db);
  // With ten rows the planner would rather read the whole table than use an index. Discouraging
  // that lets the plan show whether the condition can use m_k at all. The setting stays in force
  // on this connection.
  if (!query.exec(QStringLiteral("SET enable_seqscan = off")) || !query.exec(sql))
    return sql + QStringLiteral(": ") + query.lastError().text();
  QString plan;
  while (query.next()) plan += query.value(0).toString() + u'\n';
  return plan;
}

// Returns nothing if the formula cannot be put into SQL, and an empty set if the database refuses
// the statement. Only the error text tells such a refusal from a condition that matches no row; it
// is written on failure alone, so the caller should pass in an empty string.
std::optional<Ids> MessyTable::selectedBySql(const rpe::formula::Formula& formula, QString* error) const {
  const QSqlDatabase db = QSqlDatabase::database(connection_);
  const QSqlDriver& driver = *db.driver();
  const auto where = formula.toSql(dialect(), [&driver](const FieldRef& f) { return rpe::QuotedField(driver, f); });
  if (!where) return std::nullopt;
  QSqlQuery query(db);
  query.setForwardOnly(true);
  const QString sql = kSelect + QStringLiteral(" WHERE ") + where->clause;
  Ids ids;
  if (!query.prepare(sql)) {
    if (error) *error = sql + QStringLiteral(": ") + query.lastError().text();
    return ids;
  }
  // Values are bound by position and must keep the order of the placeholders in the clause.
  for (const QVariant& value : where->values) query.addBindValue(value);
  if (!query.exec()) {
    if (error) *error = sql + QStringLiteral(": ") + query.lastError().text();
    return ids;
  }
  // With recheck set, the clause may let through rows the formula rejects, so the formula decides
  // again on each row. This can only remove rows; one that the clause left out is never seen here.
  while (query.next())
    if (!where->recheck || formula.selects(EngineRow(query.record()))) ids.insert(query.value(0).toLongLong());
  return ids;
}

}  // namespace formula_test
