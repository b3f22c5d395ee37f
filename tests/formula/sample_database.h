#pragma once
// A SQLite file of customers and orders, made from SQL text, with the
// schema a formula is compiled against and both ways of selecting rows.
#include "engine/formula/formula.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <map>
#include <set>

namespace formula_test {

using rpe::formula::FieldRef;
using rpe::formula::Formula;
using rpe::formula::Type;

class SampleSchema : public rpe::formula::Schema {
 public:
  SampleSchema();
  std::optional<Type> fieldType(const FieldRef& field) const override;
  bool hasTable(const QString& table) const override;
  std::optional<Type> parameterType(const QString& name) const override;
  QVariant parameterValue(const QString& name) const override;

  void setParameter(const QString& name, Type type, const QVariant& value);

 private:
  std::map<std::pair<QString, QString>, Type> fields_;
  std::map<QString, std::pair<Type, QVariant>> parameters_;
};

using Ids = std::set<qlonglong>;

// The ids of the rows of `table` (quoted already) that the formula's WHERE
// clause selects on `db`, with its values bound as they stand; each row is
// checked again where the clause asks for it. A failing query is a test
// failure and selects nothing.
Ids SelectedWhere(const QSqlDatabase& db, const QString& table, const Formula& formula,
                  const rpe::formula::SqlWhere& where);

class SampleDatabase {
 public:
  SampleDatabase();
  ~SampleDatabase();

  QSqlDatabase database() const;
  QString path() const;

  // The ids of `table`'s rows that the formula selects, row by row.
  Ids selectedRowByRow(const Formula& formula, const QString& table) const;
  // The same through the formula's WHERE clause, on the file itself or
  // through the SQLite ODBC driver; nullopt when it does not translate.
  std::optional<Ids> selectedBySql(const Formula& formula, const QString& table,
                                   rpe::formula::SqlDialect dialect = rpe::formula::SqlDialect::SQLite) const;

  // SQLite's query plan for the formula's WHERE clause.
  QString plan(const Formula& formula, const QString& table) const;

  int rowCount(const QString& table) const;
  QString schemaText() const;

 private:
  QTemporaryDir dir_;
  QString connection_;
  QString odbcConnection_;
};

}  // namespace formula_test
