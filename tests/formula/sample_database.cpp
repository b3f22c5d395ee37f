/*
 * Fills a temporary SQLite file from SQL text and selects its rows for a formula in two ways: by
 * asking Formula::selects about each row, and by running the WHERE clause that toSql gives. Both
 * ways return sets of Id values, so a test can compare them directly. The file is open on two
 * named Qt connections, QSQLITE and QODBC; the constructor fills the tables through the first
 * before it opens the second. SampleSchema repeats the columns by hand, so a change to the SQL
 * text needs the same change there.
 */
#include "formula/sample_database.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <gtest/gtest.h>

namespace formula_test {

namespace {

// Each entry is one statement, because the QSQLITE driver runs one at a time; adjacent literals
// without a comma join into one entry. A table must come before its index and rows. City's NOCASE
// folds ASCII letters only: in SQL 'Berlin' equals 'berlin', but 'München' does not equal
// 'MÜNCHEN'.
const char* const kSql[] = {
    "CREATE TABLE Customers (Id INTEGER PRIMARY KEY, Name TEXT, City TEXT COLLATE NOCASE, Credit REAL, Visits INTEGER,"
    " Vip INTEGER, Born TEXT, Joined TEXT, Opens TEXT)",
    "INSERT INTO Customers VALUES"
    " (1, 'Anna', 'Berlin', 1500.5, 5, 1, '1970-01-15', '1998-07-15 10:30:00', '08:00:00'),"
    " (2, 'anton', 'berlin', 200, 4, 0, '1985-12-31', '1998-07-15 00:00:00', '09:30:00'),"
    " (3, 'Ärger', 'München', NULL, NULL, NULL, NULL, NULL, NULL),"
    " (4, 'Bob', NULL, 0, 0, 1, '1998-07-15', '2001-02-03 04:05:06', '23:59:59'),"
    " (5, 'O''Brien', 'Zürich', -25, 7, 0, '2000-02-29', '1999-12-31 23:59:59', '12:00:00'),"
    " (6, NULL, 'Paris', 3000, 2, 1, '1998-07-16', '1998-07-14 23:59:59', '00:00:00'),"
    " (7, 'x%_[*?!', 'Rome', 10, 1, 0, '1998-07-14', '1998-07-16 00:00:00', '10:30:00'),"
    " (8, '  padded  ', 'Oslo', 12.5, 3, 0, '1960-06-01', '1960-06-01 12:00:00', '10:30:01'),"
    " (9, 'ÄRGER', 'MÜNCHEN', 99, 9, 1, '1999-01-01', '1999-01-01 00:00:00', '07:00:00'),"
    " (10, '😀 smile', 'Tokyo', 1, 10, 0, '2010-10-10', '2010-10-10 10:10:10', '10:10:10')",
    "CREATE TABLE Orders (Id INTEGER PRIMARY KEY, Customer INTEGER, Amount REAL, Shipped TEXT, Note TEXT)",
    "CREATE INDEX OrdersByCustomer ON Orders (Customer)",
    "INSERT INTO Orders VALUES"
    " (1, 1, 100.0, '1998-07-15', 'fast'),"
    " (2, 1, 250.75, NULL, NULL),"
    " (3, 2, 0.5, '1998-07-20', 'it''s \"quoted\"'),"
    " (4, 4, 1000, '1999-01-01', 'a;b--c'),"
    " (5, 9, NULL, '1998-07-15', '')",
};

// Expects a name without a double quote in it, as none is escaped.
QString quoted(const QString& name) { return QLatin1Char('"') + name + QLatin1Char('"'); }

}  // namespace

Ids SelectedWhere(const QSqlDatabase& db, const QString& table, const Formula& formula,
                  const rpe::formula::SqlWhere& where) {
  QSqlQuery query(db);
  // Has to be set before exec to take effect.
  query.setForwardOnly(true);
  const QString sql = QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where.clause);
  EXPECT_TRUE(query.prepare(sql)) << sql.toStdString() << ": " << query.lastError().text().toStdString();
  // Values are bound by position, so their order must be that of the placeholders in the clause.
  for (const QVariant& value : where.values) query.addBindValue(value);
  Ids ids;
  if (!query.exec()) {
    ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
    return ids;
  }
  while (query.next()) {
    const QSqlRecord record = query.record();
    // The recheck can only drop rows that the clause let through, not bring back rows it missed,
    // so a clause may select too much but not too little. The field is looked up by its bare name,
    // which is enough because the query reads one table.
    if (where.recheck && !formula.selects([&](const FieldRef& field) { return record.value(field.field); }))
      continue;
    ids.insert(record.value(QStringLiteral("Id")).toLongLong());
  }
  return ids;
}

SampleSchema::SampleSchema() {
  // SQLite stores Vip as INTEGER and Born, Joined and Opens as TEXT; the types given here are the
  // ones a formula is compiled against.
  const std::pair<const char*, Type> customers[] = {
      {"Id", Type::Number},   {"Name", Type::String},     {"City", Type::String},
      {"Credit", Type::Currency}, {"Visits", Type::Number}, {"Vip", Type::Boolean},
      {"Born", Type::Date},   {"Joined", Type::DateTime}, {"Opens", Type::Time}};
  for (const auto& [name, type] : customers) fields_[{"Customers", name}] = type;
  const std::pair<const char*, Type> orders[] = {{"Id", Type::Number},
                                                 {"Customer", Type::Number},
                                                 {"Amount", Type::Currency},
                                                 {"Shipped", Type::Date},
                                                 {"Note", Type::String}};
  for (const auto& [name, type] : orders) fields_[{"Orders", name}] = type;
  setParameter("MinCredit", Type::Number, 100.0);
  setParameter("Town", Type::String, QStringLiteral("Berlin"));
  setParameter("Since", Type::Date, QDate(1998, 7, 15));
  setParameter("Flag", Type::Boolean, true);
  // Two kinds of empty parameter: Nothing holds an invalid QVariant, while NoDate below holds a
  // valid QVariant with a null QDate inside.
  setParameter("Nothing", Type::String, QVariant());
  setParameter("Pattern", Type::String, QStringLiteral("A*"));
  setParameter("NoDate", Type::Date, QDate());
}

// The lookup is exact, case included: Customers.City is found, customers.city gives nullopt.
std::optional<Type> SampleSchema::fieldType(const FieldRef& field) const {
  const auto it = fields_.find({field.table, field.field});
  if (it == fields_.end()) return std::nullopt;
  return it->second;
}

bool SampleSchema::hasTable(const QString& table) const {
  return table == QLatin1String("Customers") || table == QLatin1String("Orders");
}

std::optional<Type> SampleSchema::parameterType(const QString& name) const {
  const auto it = parameters_.find(name);
  if (it == parameters_.end()) return std::nullopt;
  return it->second.first;
}

QVariant SampleSchema::parameterValue(const QString& name) const {
  const auto it = parameters_.find(name);
  return it == parameters_.end() ? QVariant() : it->second.second;
}

// Replaces both type and value when the name exists, so a test can override one of the defaults
// set in the constructor.
void SampleSchema::setParameter(const QString& name, Type type, const QVariant& value) {
  parameters_[name] = {type, value};
}

// Qt keeps connection names for the whole process and replaces a connection whose name is added
// again, so a fresh UUID lets several sample databases live side by side. The second name is built
// from the first, which relies on connection_ being declared before odbcConnection_.
SampleDatabase::SampleDatabase()
    : connection_(QUuid::createUuid().toString()), odbcConnection_(connection_ + QStringLiteral("-odbc")) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
  db.setDatabaseName(path());
  if (!db.open()) ADD_FAILURE() << db.lastError().text().toStdString();
  for (const char* statement : kSql) {
    QSqlQuery query(db);
    if (!query.exec(QString::fromUtf8(statement))) ADD_FAILURE() << query.lastError().text().toStdString();
  }
  QSqlDatabase odbc = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), odbcConnection_);
  // Needs an ODBC driver registered under the name SQLite3; without one, open fails and so does
  // the test.
  odbc.setDatabaseName(QStringLiteral("DRIVER=SQLite3;DATABASE=") + path());
  if (!odbc.open()) ADD_FAILURE() << odbc.lastError().text().toStdString();
}

SampleDatabase::~SampleDatabase() {
  // Qt wants no QSqlDatabase handle left when a connection is removed; the temporary one used for
  // close is gone by the next statement. Members are destroyed after this body, so both
  // connections are closed before dir_ deletes the file.
  for (const QString& name : {odbcConnection_, connection_}) {
    QSqlDatabase::database(name).close();
    QSqlDatabase::removeDatabase(name);
  }
}

// The handle shares this object's connection, so callers must let go of it before the object is
// destroyed.
QSqlDatabase SampleDatabase::database() const { return QSqlDatabase::database(connection_); }
QString SampleDatabase::path() const { return dir_.filePath(QStringLiteral("sample.db")); }

// Takes the bare table name and quotes it here, unlike SelectedWhere, which expects it quoted.
Ids SampleDatabase::selectedRowByRow(const Formula& formula, const QString& table) const {
  QSqlQuery query(database());
  query.setForwardOnly(true);
  EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1").arg(quoted(table))));
  Ids ids;
  while (query.next()) {
    const QSqlRecord record = query.record();
    const auto row = [&](const FieldRef& field) {
      // The record is searched by field name alone, so a field of the other table with a shared
      // name, such as Id, would silently read this table's column; the check reports that.
      EXPECT_EQ(field.table, table);
      return record.value(field.field);
    };
    if (formula.selects(row)) ids.insert(record.value(QStringLiteral("Id")).toLongLong());
  }
  return ids;
}

std::optional<Ids> SampleDatabase::selectedBySql(const Formula& formula, const QString& table,
                                                 rpe::formula::SqlDialect dialect) const {
  // The callback gives the SQL name of each field, for example "Customers"."City".
  const auto where = formula.toSql(dialect, [](const FieldRef& field) {
    return quoted(field.table) + QLatin1Char('.') + quoted(field.field);
  });
  if (!where) return std::nullopt;
  // Any dialect other than ODBC runs on the QSQLITE connection.
  const bool odbc = dialect == rpe::formula::SqlDialect::ODBC;
  // Only a data source's own collation, or a part of a conjunction left out,
  // may widen what the clause selects.
  EXPECT_EQ(where->recheck && !odbc && !where->partial, false);
  return SelectedWhere(QSqlDatabase::database(odbc ? odbcConnection_ : connection_), quoted(table), formula, *where);
}

// Failures come back as text in place of the plan, so a test that searches the plan can print the
// reason.
QString SampleDatabase::plan(const Formula& formula, const QString& table) const {
  const auto where = formula.toSql(rpe::formula::SqlDialect::SQLite, [](const FieldRef& field) {
    return quoted(field.table) + QLatin1Char('.') + quoted(field.field);
  });
  if (!where) return QStringLiteral("decided row by row");
  QSqlQuery query(QSqlDatabase::database(connection_));
  const QString sql = QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE %2").arg(quoted(table), where->clause);
  if (!query.prepare(sql)) return sql + QStringLiteral(": ") + query.lastError().text();
  for (const QVariant& value : where->values) query.addBindValue(value);
  if (!query.exec()) return sql + QStringLiteral(": ") + query.lastError().text();
  // Column 3 of EXPLAIN QUERY PLAN is the readable detail, which names the index if one is used;
  // each step takes one line.
  QString plan;
  while (query.next()) plan += query.value(3).toString() + u'\n';
  return plan;
}

int SampleDatabase::rowCount(const QString& table) const {
  QSqlQuery query(database());
  EXPECT_TRUE(query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(table))));
  // COUNT(*) yields one row even for an empty table, so -1 means that the query failed, not that
  // there are no rows.
  return query.next() ? query.value(0).toInt() : -1;
}

QString SampleDatabase::schemaText() const {
  QSqlQuery query(database());
  // Ordering by name makes the text comparable between calls. It shows changed tables and indexes,
  // but not changed rows.
  EXPECT_TRUE(query.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name")));
  QString text;
  while (query.next())
    text += query.value(0).toString() + u' ' + query.value(1).toString() + u' ' + query.value(2).toString() + u'\n';
  return text;
}

}  // namespace formula_test
