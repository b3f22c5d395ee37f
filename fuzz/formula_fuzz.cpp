// The formula language over any text: it compiles or is refused with a
// position inside the text; what compiles translates to SQL for every
// dialect with one bound value per placeholder, and on SQLite that SQL
// selects exactly the rows that the formula selects row by row.
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>

#include "formula_sample.h"
#include "fuzz_failure.h"

using namespace rpe::formula;

namespace {

using Ids = std::set<qlonglong>;

// The type name stands beside each value because the text alone does not tell a number 7 from a
// string "7", and such a difference can change what SQLite compares.
std::string Describe(const QString& text, const SqlWhere& where) {
  std::string details = "formula: " + text.toStdString() + "\nsql: " + where.clause.toStdString() + "\nvalues:";
  for (const QVariant& value : where.values)
    details += " [" + QString::fromLatin1(value.typeName()).toStdString() + " " + value.toString().toStdString() + "]";
  return details;
}

// The reference answer for the SQL check: reads all of T and lets the formula judge each record
// itself, without a WHERE clause. Fields are looked up by name alone, which is enough with a
// single table.
Ids SelectedRowByRow(const Formula& formula) {
  QSqlQuery query(fuzz::SampleTable());
  query.setForwardOnly(true);
  query.exec(QStringLiteral("SELECT * FROM T"));
  Ids ids;
  while (query.next()) {
    const QSqlRecord record = query.record();
    if (formula.selects([&](const FieldRef& field) { return record.value(field.field); }))
      ids.insert(record.value(0).toLongLong());
  }
  // Column 0 of SELECT * is id, the first column in T's CREATE statement, so the ids here compare
  // directly with those from SelectedBySql.
  return ids;
}

// Runs the clause in SQLite itself. SQL that SQLite cannot prepare or execute ends the run, since
// the formula had already compiled.
Ids SelectedBySql(const QString& text, const SqlWhere& where) {
  QSqlQuery query(fuzz::SampleTable());
  query.setForwardOnly(true);
  if (!query.prepare(QStringLiteral("SELECT id FROM T WHERE ") + where.clause))
    FuzzFailure("SQLite refuses the SQL", Describe(text, where) + "\n" + query.lastError().text().toStdString());
  // Values are bound by position, so where.values has to keep the order in which the placeholders
  // stand in the clause.
  for (const QVariant& value : where.values) query.addBindValue(value);
  if (!query.exec())
    FuzzFailure("SQLite fails on the SQL", Describe(text, where) + "\n" + query.lastError().text().toStdString());
  Ids ids;
  while (query.next()) ids.insert(query.value(0).toLongLong());
  return ids;
}

std::string IdsText(const Ids& ids) {
  std::string text;
  for (qlonglong id : ids) text += " " + std::to_string(id);
  return text;
}

void CheckSql(const QString& text, const Formula& formula) {
  for (const SqlDialect dialect :
       {SqlDialect::SQLite, SqlDialect::PostgreSQL, SqlDialect::ODBC, SqlDialect::ODBCMySql}) {
    const auto where = formula.toSql(dialect, fuzz::SampleColumn);
    // A formula may have no SQL in a dialect; that is an accepted outcome and leaves nothing to
    // compare.
    if (!where) continue;
    // Counts every question mark in the clause, also one inside a quoted literal, so text from the
    // formula passes only when it travels as a bound value.
    if (where->clause.count(u'?') != where->values.size())
      FuzzFailure("placeholders and bound values differ in number", Describe(text, *where));
    // The sample rows exist only in SQLite, so for the other dialects the placeholder count is the
    // whole check.
    if (dialect != SqlDialect::SQLite) continue;
    // Only a clause for some parts of a conjunction asks for a second check;
    // it must still give every row the whole formula selects.
    if (where->recheck && !where->partial) FuzzFailure("SQLite's SQL asks for a second check", Describe(text, *where));
    const Ids bySql = SelectedBySql(text, *where), byRow = SelectedRowByRow(formula);
    if (where->partial) {
      // std::includes needs both ranges sorted, which std::set provides. With 1, 2, 8 by SQL, the
      // rows 1, 8 by formula pass, while 1, 3 fail because 3 is left out.
      if (!std::includes(bySql.begin(), bySql.end(), byRow.begin(), byRow.end()))
        FuzzFailure("the SQL of some parts leaves out rows that the formula selects",
                    Describe(text, *where) + "\nby SQL:" + IdsText(bySql) + "\nrow by row:" + IdsText(byRow));
      continue;
    }
    if (bySql != byRow)
      FuzzFailure("SQL and row by row select different rows",
                  Describe(text, *where) + "\nby SQL:" + IdsText(bySql) + "\nrow by row:" + IdsText(byRow));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Static, so that the application object outlives this call and is there for Qt's SQL driver
  // plugins during the inputs.
  static QCoreApplication application(*argc, *argv);
  // Called for its effect: the table is built now, and a failure to build it shows before the
  // first input runs.
  fuzz::SampleTable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  static const fuzz::SampleSchema schema;
  CompileError error;
  const auto formula = Formula::Compile(text, schema, &error);
  if (!formula) {
    // Positions count from 1 in UTF-16 units of the decoded text, and one past the end is allowed:
    // a text of 3 units accepts 1 to 4. A full stop in the message is refused;
    // EngineLibrary::RaiseEngineError cuts engine messages at the first one.
    if (error.message.isEmpty() || error.message.contains(u'.') || error.position < 1 ||
        error.position > text.size() + 1)
      FuzzFailure("a refusal without a message or a position in the text",
                  text.toStdString() + "\nmessage: " + error.message.toStdString() + "\nposition: " +
                      std::to_string(error.position));
    return 0;
  }
  CheckSql(text, *formula);
  return 0;
}
