/*
 * Tells the formula compiler which tables, fields and parameters one report part has and of what
 * type, supplies parameter values, and turns a failed compile into an error.
 */
#include "engine/report/report_schema.h"

#include "engine/report/engine_error.h"
#include "engine/report/message_text.h"
#include "rpe.h"

namespace rpe {

// Keeps references to the data and the parameters, not copies, so both must outlive the schema.
ReportSchema::ReportSchema(const DataPart& data, const std::vector<ParameterDefinition>& parameters,
                           ParameterValues values)
    : data_(data), parameters_(parameters), values_(std::move(values)) {}

std::optional<formula::Type> ReportSchema::fieldType(const formula::FieldRef& field) const {
  const int index = data_.fieldIndex(field);
  if (index < 0) return std::nullopt;
  return data_.fields[size_t(index)].type;
}

bool ReportSchema::hasTable(const QString& table) const {
  for (const TableRef& t : data_.tables)
    if (t.key() == table) return true;
  return false;
}

// Ignores case; the pointer points into the caller's vector and is null for an unknown name.
const ParameterDefinition* ReportSchema::parameter(const QString& name) const {
  for (const ParameterDefinition& p : parameters_)
    if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
  return nullptr;
}

std::optional<formula::Type> ReportSchema::parameterType(const QString& name) const {
  const ParameterDefinition* p = parameter(name);
  if (!p) return std::nullopt;
  return p->type;
}

// An unknown name gives an invalid QVariant. A given values_ function wins over the default.
QVariant ReportSchema::parameterValue(const QString& name) const {
  const ParameterDefinition* p = parameter(name);
  if (!p) return QVariant();
  return values_ ? values_(*p) : p->defaultValue;
}

std::unique_ptr<formula::Formula> CompileFormula(const QString& text, const formula::Schema& schema,
                                                 const QString& what) {
  formula::CompileError error;
  auto compiled = formula::Formula::Compile(text, schema, &error);
  if (!compiled) {
    // The message says what is wrong and at which character.
    QString message = WithoutFullStops(error.message);
    // The message continues a sentence, so its first letter becomes small; an empty one has no
    // first letter to change.
    if (!message.isEmpty()) message[0] = message[0].toLower();
    Fail(RPE_ERR_BAD_FORMULA, QStringLiteral("%1 is not valid: %2").arg(what, message));
  }
  return compiled;
}

}  // namespace rpe
