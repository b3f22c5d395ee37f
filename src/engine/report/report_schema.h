#pragma once
// What a selection formula of a report part may refer to: the part's fields
// and the main report's parameters.
#include <functional>

#include "engine/formula/formula.h"
#include "engine/report/report_definition.h"

namespace rpe {

class ReportSchema : public formula::Schema {
 public:
  using ParameterValues = std::function<QVariant(const ParameterDefinition&)>;

  // `values` gives a parameter's value for the run; without it, the default.
  ReportSchema(const DataPart& data, const std::vector<ParameterDefinition>& parameters,
               ParameterValues values = {});

  std::optional<formula::Type> fieldType(const formula::FieldRef& field) const override;
  bool hasTable(const QString& table) const override;
  std::optional<formula::Type> parameterType(const QString& name) const override;
  QVariant parameterValue(const QString& name) const override;

 private:
  const ParameterDefinition* parameter(const QString& name) const;

  const DataPart& data_;
  const std::vector<ParameterDefinition>& parameters_;
  ParameterValues values_;
};

// Compiles a formula; fails with RPE_ERR_BAD_FORMULA ("<what> is not valid:
// <what is wrong> at character N") when it does not compile.
std::unique_ptr<formula::Formula> CompileFormula(const QString& text, const formula::Schema& schema,
                                                 const QString& what);

}  // namespace rpe
