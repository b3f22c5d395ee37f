/*
 * Lets a caller read and change a job's parameter fields, by number through fixed-size records or
 * by name through a reference. A record comes from parameterField(), is edited by the caller and
 * goes back through setParameterField(). The field's own type decides how the value bytes are laid
 * out in both directions.
 */
#include "engine/job/job.h"
#include "engine/job/parameter_value.h"
#include "engine/report/engine_error.h"
#include "engine/report/message_text.h"

namespace rpe {
namespace {

// Fields count from 0: with three of them, 0 to 2 pass and 3 fails.
void CheckFieldNumber(const std::vector<ParameterField>& fields, int16_t n) {
  if (n < 0 || size_t(n) >= fields.size())
    Fail(RPE_ERR_BAD_ARGUMENT,
         QStringLiteral("Parameter field %1 is not among the report's %2 parameter fields").arg(n).arg(fields.size()));
}

}  // namespace

RpeParameterFieldInfo Job::parameterField(int16_t n) const {
  CheckFieldNumber(parameters_, n);
  const ParameterField& field = parameters_[size_t(n)];
  RpeParameterFieldInfo info{};
  info.structSize = sizeof info;
  info.valueType = PfTypeOf(field.type());
  CopyText(field.definition->name, info.name, sizeof info.name);
  CopyText(field.prompt, info.prompt, sizeof info.prompt);
  info.defaultValueSet = 1;
  EncodeValue(field.defaultValue, field.type(), info.defaultValue);
  // Without a current value the bytes stay zero, so only this flag tells "none" from a real zero.
  info.currentValueSet = field.currentValue ? 1 : 0;
  if (field.currentValue) EncodeValue(*field.currentValue, field.type(), info.currentValue);
  return info;
}

// The record has to be the one read for field n; its prompt, default value
// and current value are taken over, each checked before any is.
void Job::setParameterField(int16_t n, const RpeParameterFieldInfo& info) {
  CheckFieldNumber(parameters_, n);
  ParameterField& field = parameters_[size_t(n)];
  if (FieldText(info.name, sizeof info.name) != field.definition->name ||
      !FieldText(info.reportName, sizeof info.reportName).isEmpty())
    Fail(RPE_ERR_BAD_PARAMETER, QStringLiteral("Parameter field record given for field %1 is that of another field").arg(n));
  if (info.valueType != PfTypeOf(field.type()))
    Fail(RPE_ERR_BAD_PARAMETER, QStringLiteral("Parameter field %1 cannot change its value type").arg(n));
  // Decoding can fail, so both values go into locals before the field is touched. A cleared flag
  // keeps the old default here.
  const QVariant defaultValue =
      info.defaultValueSet ? DecodeValue(info.defaultValue, field.type()) : field.defaultValue;
  // Unlike the default, a cleared flag removes the current value, and runValue() falls back to the
  // next choice.
  std::optional<QVariant> currentValue;
  if (info.currentValueSet) currentValue = DecodeValue(info.currentValue, field.type());
  field.prompt = FieldText(info.prompt, sizeof info.prompt);
  field.defaultValue = defaultValue;
  field.currentValue = currentValue;
}

// The match is exact, including case. The caller gets the job's own field, so changes to it take
// effect directly.
ParameterField& Job::parameter(const QString& name, const QString& reportName) {
  if (reportName.isEmpty())
    for (ParameterField& field : parameters_)
      if (field.definition->name == name) return field;
  Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Report has no parameter field %1").arg(WithoutFullStops(name)));
}

}  // namespace rpe
