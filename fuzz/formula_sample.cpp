/*
 * Supplies the fixed surroundings in which fuzzed formulas compile and run: a schema that answers
 * questions about names and types, and a SQLite table in memory with matching columns. The
 * compiler asks SampleSchema, while the checks read the rows through SampleTable and name columns
 * through SampleColumn. Field names in the schema and in the CREATE statement must stay in step,
 * because rows are read by those names. The table is built on the first call of SampleTable and
 * shared from then on; a failure there ends the process.
 */
#include "formula_sample.h"

#include <QDate>
#include <QSqlQuery>

#include "fuzz_failure.h"

namespace fuzz {

using rpe::formula::FieldRef;
using rpe::formula::Type;

namespace {

// Values of every kind a comparison or function may trip over: NULLs,
// integers and fractions, case and accents, blanks, the wildcard and escape
// characters of LIKE and GLOB, characters outside the BMP, leap days,
// integers past 2^53 and date texts in other than the documented forms.
const char* const kRows[] = {
    "CREATE TABLE T (id INTEGER PRIMARY KEY, n INTEGER, c REAL, b INTEGER, d TEXT, dt TEXT, t TEXT, s TEXT, s2 TEXT)",
    "INSERT INTO T VALUES"
    " (1, 7, 19.99, 1, '1998-07-15', '1998-07-15 10:30:00', '10:30:00', 'Anna', 'A*'),"
    " (2, -3, 0, 0, '2000-02-29', '1998-07-15 00:00:00', '00:00:00', 'anna', 'a'),"
    " (3, 0, -0.5, 1, '1970-01-01', '1999-12-31 23:59:59', '23:59:59', '', ''),"
    " (4, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),"
    " (5, 2.5, 1e15, 0, '0001-01-01', '2024-03-01 18:30:00', '12:00:00', '  Ärger ', 'Ä'),"
    " (6, 4503599627370497, 3, 1, '9999-12-31', '1998-07-16 00:00:00', '07:00:01', 'x%_[*?!]''\"', '%'),"
    " (7, 1, 2, 0, '1998-07-16', '1970-01-01 00:00:00', '10:30:01', '😀 smile', '😀'),"
    " (8, 100, 100, 1, '2024-02-29', '2000-02-29 12:00:00', '18:30:00', 'Zürich', 'zürich'),"
    " (9, 9007199254740993, 101.5, 0, '2024-3-1', '2024-03-01 25:00:00', '10:30', 'ANNA', 'Anna'),"
    " (10, 9007199254740992, 2, 1, '2024-02-30', '2024-03-01T10:30:00', '24:00:00', 'Zürich', ' 2024-03-01')",
};

}  // namespace

SampleSchema::SampleSchema() {
  // The id column is left out on purpose of the lookup: a formula cannot name it, and it serves
  // only to identify rows in the results.
  fields_ = {{"n", Type::Number}, {"c", Type::Currency}, {"b", Type::Boolean}, {"d", Type::Date},
             {"dt", Type::DateTime}, {"t", Type::Time}, {"s", Type::String}, {"s2", Type::String}};
  // N, C, B, D, DT, T, S and P repeat the values of row 1, so comparing a field with its parameter
  // has a row to match. The entries with QVariant() have a type but no value. Keys are
  // case-sensitive.
  parameters_ = {
      {"N", {Type::Number, 7.0}},
      {"C", {Type::Currency, 19.99}},
      {"B", {Type::Boolean, true}},
      {"D", {Type::Date, QDate(1998, 7, 15)}},
      {"DT", {Type::DateTime, QDateTime(QDate(1998, 7, 15), QTime(10, 30))}},
      {"T", {Type::Time, QTime(10, 30)}},
      {"S", {Type::String, QStringLiteral("Anna")}},
      {"P", {Type::String, QStringLiteral("A*")}},
      {"Empty", {Type::String, QStringLiteral("")}},
      {"NoText", {Type::String, QVariant()}},
      {"NoNumber", {Type::Number, QVariant()}},
      {"NoDate", {Type::Date, QVariant()}},
  };
}

std::optional<Type> SampleSchema::fieldType(const FieldRef& field) const {
  if (field.table != u"T") return std::nullopt;
  const auto it = fields_.find(field.field);
  if (it == fields_.end()) return std::nullopt;
  return it->second;
}

bool SampleSchema::hasTable(const QString& table) const { return table == u"T"; }

std::optional<Type> SampleSchema::parameterType(const QString& name) const {
  const auto it = parameters_.find(name);
  if (it == parameters_.end()) return std::nullopt;
  return it->second.first;
}

// An unknown name and a parameter without a value both give an invalid QVariant; only
// parameterType tells them apart.
QVariant SampleSchema::parameterValue(const QString& name) const {
  const auto it = parameters_.find(name);
  return it == parameters_.end() ? QVariant() : it->second.second;
}

QSqlDatabase SampleTable() {
  // The initializer of a static local runs once. Only the name is kept, so the connection itself
  // stays in Qt's registry and each call fetches a handle to it.
  static const QString name = [] {
    const QString connection = QStringLiteral("fuzz-sample");
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    // Such a database belongs to its one connection: a second connection to the same name would
    // see an empty database of its own.
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open()) FuzzFailure("the sample table cannot be made", "SQLite does not open");
    // The order matters: the first statement creates T, the second fills it.
    for (const char* statement : kRows) {
      QSqlQuery query(db);
      if (!query.exec(QString::fromUtf8(statement))) FuzzFailure("the sample table cannot be made", statement);
    }
    return connection;
  }();
  return QSqlDatabase::database(name);
}

// Field n of table T becomes "T"."n".
QString SampleColumn(const FieldRef& field) {
  return u'"' + field.table + QStringLiteral("\".\"") + field.field + u'"';
}

}  // namespace fuzz
