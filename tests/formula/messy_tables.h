#pragma once
// One table of messy values on each tested data source: a SQLite file
// through QSQLITE and through the SQLite ODBC driver, and a PostgreSQL server
// (when postgres_run.sh has started one). Rows are selected both ways the
// engine selects them: by the formula's WHERE clause and row by row, with
// each value read as the engine reads it.
#include "engine/formula/formula.h"

#include <QString>
#include <QTemporaryDir>
#include <optional>
#include <set>

namespace formula_test {

using Ids = std::set<qlonglong>;

enum class Source { SQLite, PostgreSQL, ODBC };
const char* SourceName(Source source);

// The fields of table M: k (integer), big (64-bit integer), r (floating
// point), s (text), d, dt, t (date, date-time, time).
class MessySchema : public rpe::formula::Schema {
 public:
  std::optional<rpe::formula::Type> fieldType(const rpe::formula::FieldRef& field) const override;
  std::optional<rpe::formula::Type> parameterType(const QString&) const override { return std::nullopt; }
  QVariant parameterValue(const QString&) const override { return {}; }
};

class MessyTable {
 public:
  // Fails the test when the source cannot be reached; PostgreSQL is
  // unavailable() when no server was started.
  explicit MessyTable(Source source);
  ~MessyTable();
  MessyTable(const MessyTable&) = delete;
  MessyTable& operator=(const MessyTable&) = delete;

  bool unavailable() const { return connection_.isEmpty(); }
  Ids selectedRowByRow(const rpe::formula::Formula& formula) const;
  // nullopt when the formula is decided row by row only.
  std::optional<Ids> selectedBySql(const rpe::formula::Formula& formula, QString* error = nullptr) const;
  // The database's plan for the formula's WHERE clause, its bound numbers
  // written in, with sequential scans made the last resort.
  QString plan(const rpe::formula::Formula& formula) const;

 private:
  rpe::formula::SqlDialect dialect() const;

  Source source_;
  QTemporaryDir dir_;
  QString connection_;
};

}  // namespace formula_test
