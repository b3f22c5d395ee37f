#pragma once
// A parameter field of a job: what the report file gives and what the
// caller has set since.
#include <QVariant>
#include <QVector>
#include <optional>

#include "engine/report/report_definition.h"

namespace rpe {

struct ParameterField {
  explicit ParameterField(const ParameterDefinition& definition)
      : definition(&definition),
        prompt(definition.prompt),
        defaultValue(definition.defaultValue),
        defaultValues(definition.defaultValues) {}

  ValueType type() const { return definition->type; }

  // The value a run uses: the current value, else the first of the list of
  // current values, else the default value. The engine never prompts.
  QVariant runValue() const {
    if (currentValue) return *currentValue;
    if (!currentValues.isEmpty()) return currentValues.front();
    return defaultValue;
  }

  const ParameterDefinition* definition;
  QString prompt;
  QVariant defaultValue;
  std::optional<QVariant> currentValue;
  QVector<QVariant> defaultValues;
  QVector<QVariant> currentValues;
};

}  // namespace rpe
