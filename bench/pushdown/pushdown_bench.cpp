// Times a selective condition on a SQLite table of a million rows with an
// index: once as the formula's WHERE clause, once row by row over a full
// scan, and prints both times and their ratio.
#include "engine/formula/formula.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

using rpe::formula::FieldRef;
using rpe::formula::Formula;
using rpe::formula::Type;

constexpr int kRows = 1'000'000;
constexpr int kRounds = 3;
// The code range alone picks 1000 of the 1,000,000 rows, 0.1 percent, and it is the column that
// ItemsByCode indexes. Every name written by fill begins with "Item", so the second test rejects
// no row.
const char* const kCondition = "{Items.Code} in 1000 to 1999 and {Items.Name} startswith \"Item\"";
// selectColumns writes the names in this order and rowByRow reads a value by its position here, so
// the two agree only while they share this list: Code is index 1 in both.
const char* const kColumns[] = {"Id", "Code", "Name", "Price", "Added"};

// Gives the compiler the type of each column that fill creates, so the names here must follow its
// CREATE TABLE. Another table or an unknown column yields nullopt, as does any parameter, because
// the condition uses none.
class ItemsSchema : public rpe::formula::Schema {
 public:
  std::optional<Type> fieldType(const FieldRef& field) const override {
    if (field.table != QLatin1String("Items")) return std::nullopt;
    const std::pair<const char*, Type> types[] = {{"Id", Type::Number},      {"Code", Type::Number},
                                                  {"Name", Type::String},    {"Price", Type::Currency},
                                                  {"Added", Type::Date}};
    for (const auto& [name, type] : types)
      if (field.field == QLatin1String(name)) return type;
    return std::nullopt;
  }
  std::optional<Type> parameterType(const QString&) const override { return std::nullopt; }
  QVariant parameterValue(const QString&) const override { return {}; }
};

bool run(QSqlQuery& query, const QString& sql) {
  if (query.exec(sql)) return true;
  std::fprintf(stderr, "%s: %s\n", qPrintable(sql), qPrintable(query.lastError().text()));
  return false;
}

// Codes are a permutation of 0 .. kRows - 1, so the condition picks 1000 rows spread over the table.
bool fill(QSqlDatabase& db) {
  QSqlQuery query(db);
  // The && chain stops at the first failing statement, which run has already printed. 7919 is
  // prime and does not divide 1,000,000, so each i gets its own code: i = 1 gives 7919, i = 127
  // gives 1,005,713 % 1,000,000 = 5713. A row count divisible by 7919 would repeat codes. ANALYZE
  // comes last so that its statistics cover the filled table and its index.
  return run(query, QStringLiteral("CREATE TABLE Items (Id INTEGER PRIMARY KEY, Code INTEGER, Name TEXT,"
                                   " Price REAL, Added TEXT)")) &&
         run(query, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                   " INSERT INTO Items SELECT i, (i * 7919) % %1, 'Item ' || i, (i % 1000) / 10.0,"
                                   " date('2000-01-01', '+' || (i % 3650) || ' days') FROM n")
                            .arg(kRows)) &&
         run(query, QStringLiteral("CREATE INDEX ItemsByCode ON Items (Code)")) &&
         run(query, QStringLiteral("ANALYZE"));
}

QString selectColumns() {
  QStringList columns;
  for (const char* column : kColumns) columns << QString::fromLatin1(column);
  return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM Items");
}

// The rows selected, read whole as a report would; -1 on a failure.
qint64 pushedDown(QSqlDatabase& db, const Formula& formula) {
  // The bare field name is enough as a column name, since the query reads a single table.
  const auto where = formula.toSql(rpe::formula::SqlDialect::SQLite,
                                   [](const FieldRef& field) { return field.field; });
  if (!where) return -1;
  QSqlQuery query(db);
  // Forward-only has to be set before the query is prepared; it spares the result set from keeping
  // rows already passed.
  query.setForwardOnly(true);
  if (!query.prepare(selectColumns() + QStringLiteral(" WHERE ") + where->clause)) return -1;
  // The values go to the ? marks by position, so they are added in the order toSql lists them.
  for (const QVariant& value : where->values) query.addBindValue(value);
  if (!query.exec()) return -1;
  qint64 count = 0;
  while (query.next()) {
    // Each value is fetched and dropped, so that the time includes handing over the columns of the
    // selected rows.
    for (int i = 0; i < int(std::size(kColumns)); ++i) (void)query.value(i);
    ++count;
  }
  return count;
}

qint64 rowByRow(QSqlDatabase& db, const Formula& formula) {
  QSqlQuery query(db);
  query.setForwardOnly(true);
  if (!query.exec(selectColumns())) return -1;
  // Answers the formula's request for a field from the row the query stands on; a name outside
  // kColumns gives an invalid QVariant.
  const auto row = [&query](const FieldRef& field) {
    for (int i = 0; i < int(std::size(kColumns)); ++i)
      if (field.field == QLatin1String(kColumns[i])) return query.value(i);
    return QVariant();
  };
  qint64 count = 0;
  while (query.next())
    if (formula.selects(row)) ++count;
  return count;
}

// The best of a few rounds, in milliseconds, and the rows the last one selected.
std::pair<double, qint64> timed(const std::function<qint64()>& work) {
  double best = 0;
  qint64 rows = -1;
  for (int round = 0; round < kRounds; ++round) {
    QElapsedTimer timer;
    timer.start();
    rows = work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    // The first round always sets best, because no time could be below its initial 0. Rounds of
    // 12, 9 and 10 ms give 9.
    if (round == 0 || ms < best) best = ms;
  }
  return {best, rows};
}

}  // namespace

int main() {
  // The directory and the database file in it are deleted when dir is destroyed, so it has to live
  // as long as the timings.
  QTemporaryDir dir;
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
  db.setDatabaseName(dir.filePath(QStringLiteral("items.db")));
  if (!db.open() || !fill(db)) return 1;

  ItemsSchema schema;
  rpe::formula::CompileError error;
  const auto formula = Formula::Compile(QString::fromLatin1(kCondition), schema, &error);
  if (!formula) {
    std::fprintf(stderr, "%s\n", qPrintable(error.message));
    return 1;
  }

  const auto [sqlMs, sqlRows] = timed([&] { return pushedDown(db, *formula); });
  const auto [scanMs, scanRows] = timed([&] { return rowByRow(db, *formula); });
  std::printf("condition: %s\nrows: %d\n", kCondition, kRows);
  std::printf("pushed down: %10.2f ms, %lld rows\n", sqlMs, static_cast<long long>(sqlRows));
  std::printf("row by row:  %10.2f ms, %lld rows\n", scanMs, static_cast<long long>(scanRows));
  std::printf("ratio:       %10.1f x\n", scanMs / sqlMs);
  // Two failed runs both return -1 and would compare as equal, hence the separate test for a
  // negative count.
  if (sqlRows < 0 || sqlRows != scanRows) {
    std::fprintf(stderr, "the two ways selected different rows\n");
    return 1;
  }
  return 0;
}
