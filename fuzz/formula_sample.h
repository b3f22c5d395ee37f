#pragma once
// What the formula fuzz target compiles against: one table T with a field of
// every type, parameters of every type (some without a value), and the same
// table as SQLite rows in memory.
#include <QSqlDatabase>
#include <map>

#include "engine/formula/formula.h"

namespace fuzz {

class SampleSchema : public rpe::formula::Schema {
 public:
  SampleSchema();
  std::optional<rpe::formula::Type> fieldType(const rpe::formula::FieldRef& field) const override;
  bool hasTable(const QString& table) const override;
  std::optional<rpe::formula::Type> parameterType(const QString& name) const override;
  QVariant parameterValue(const QString& name) const override;

 private:
  std::map<QString, rpe::formula::Type> fields_;
  std::map<QString, std::pair<rpe::formula::Type, QVariant>> parameters_;
};

// The rows of T in an in-memory SQLite database, opened once per process.
QSqlDatabase SampleTable();

// The SQL of a field of T, as the engine quotes it.
QString SampleColumn(const rpe::formula::FieldRef& field);

}  // namespace fuzz
