// Sending the parameter values at execution.
#include <new>
#include <utility>

#include "component/error_road.h"
#include "component/param_item.h"
#include "component/trpe.h"
#include "component/value_text.h"

namespace component {
namespace {

using detail::EngineLibrary;
using detail::ItemContext;

// An empty text counts as blank too, since nothing is found in it; a tab or any other character
// than a space does not.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Order counts as well as content: the same values in another order compare as different, and
// SendValueLists then sends the list again.
bool SameValues(const std::vector<RpeValueInfo>& a, const std::vector<RpeValueInfo>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!detail::SameValue(a[i], b[i])) return false;
  return true;
}

// Engines of major version 7 keep lists of default and current values beside
// a field's current value: the defaults are brought in line with the listing,
// and the current values with the value just given (or else the listing), so
// that the report runs with the value the caller gave.
void SendValueLists(const EngineLibrary& engine, RpeJob job, int number, const detail::ParamItem& item,
                    const RpeValueInfo* given) {
  const char* name = item.name.c_str();
  const char* reportName = item.reportName.c_str();

  const std::vector<RpeValueInfo> engineDefaults =
      detail::ReadValueList(engine, job, item, detail::ValueList::Defaults, "<Send>", number);
  if (!SameValues(engineDefaults, item.defaultValues)) {
    const auto remove = engine.Get(entry::RpeDeleteNthParameterDefaultValue);
    for (size_t i = engineDefaults.size(); i-- > 0;)
      engine.Check(remove(job, name, reportName, static_cast<int16_t>(i)), job,
                   ItemContext("<Send>", number, "RpeDeleteNthParameterDefaultValue"));
    const auto add = engine.Get(entry::RpeAddParameterDefaultValue);
    for (const RpeValueInfo& value : item.defaultValues)
      engine.Check(add(job, name, reportName, &value), job,
                   ItemContext("<Send>", number, "RpeAddParameterDefaultValue"));
  }

  const std::vector<RpeValueInfo> wanted = given ? std::vector<RpeValueInfo>{*given} : item.currentValues;
  const std::vector<RpeValueInfo> engineCurrent =
      detail::ReadValueList(engine, job, item, detail::ValueList::Current, "<Send>", number);
  if (SameValues(engineCurrent, wanted)) return;
  engine.Check(engine.Get(entry::RpeClearParameterCurrentValuesAndRanges)(job, name, reportName), job,
               ItemContext("<Send>", number, "RpeClearParameterCurrentValuesAndRanges"));
  const auto add = engine.Get(entry::RpeAddParameterCurrentValue);
  for (const RpeValueInfo& value : wanted)
    engine.Check(add(job, name, reportName, &value), job,
                 ItemContext("<Send>", number, "RpeAddParameterCurrentValue"));
}

}  // namespace

void TRpeParamFields::Send(RpeJob job) {
  if (items_.empty()) return;
  const EngineLibrary& engine = owner_.Engine();
  detail::ErrorRoad& errors = owner_.Errors();
  const bool version7 = owner_.Version().Major >= 7;

  const int16_t count = engine.Get(entry::RpeGetNParameterFields)(job);
  if (count < 0) engine.RaiseEngineError(job, "<Send> ParamFields <RpeGetNParameterFields>");
  std::vector<std::pair<std::string, std::string>> names;
  try {
    for (int16_t n = 0; n < count; ++n) {
      const RpeParameterFieldInfo field =
          detail::ReadField(engine, job, n, ItemContext("<Send>", n, "RpeGetNthParameterField"));
      names.emplace_back(field.name, field.reportName);
    }
  } catch (const std::bad_alloc&) {
    errors.Raise(detail::OwnError::OutOfMemory, "<Send> ParamFields <ParamNames>");
  }

  if (version7 && engine.Get(entry::RpeGetAllowPromptDialog)(job)) {
    engine.Check(engine.Get(entry::RpeSetAllowPromptDialog)(job, 0), job,
                 "<Send> ParamFields <RpeSetAllowPromptDialog>");
  }

  for (size_t k = 0; k < items_.size(); ++k) {
    const detail::ParamItem& item = items_[k];
    const int number = static_cast<int>(k);
    int16_t fieldNumber = -1;
    for (size_t n = 0; n < names.size() && fieldNumber < 0; ++n)
      if (names[n].first == item.name && names[n].second == item.reportName)
        fieldNumber = static_cast<int16_t>(n);
    if (IsBlank(item.name) || fieldNumber < 0)
      errors.Raise(detail::OwnError::InvalidParameterName,
                   "<Send> ParamFields[" + std::to_string(number) + "] = " + item.name);

    RpeParameterFieldInfo field =
        detail::ReadField(engine, job, fieldNumber, ItemContext("<Send>", number, "RpeGetNthParameterField"));
    const auto type = static_cast<TRpParamFieldType>(field.valueType);
    // A field without a current value always takes the item's; otherwise
    // only a value whose text differs from the current one is read and sent.
    bool changed = !field.currentValueSet;
    RpeValueInfo value{};
    if (!changed) {
      value = detail::ConvertValue(engine, field.currentValue, field.valueType,
                                   ItemContext("<Send>", number, "RpeConvertPFInfoToVInfo"));
      changed = detail::ValueText(value, type) != item.value;
    }
    if (changed) {
      const std::optional<RpeValueInfo> read = !item.valueWritten && item.listedDefault
                                                   ? item.listedDefault
                                                   : detail::ReadValueText(item.value, type);
      if (!read)
        errors.Raise(detail::RefusedValueError(type), ItemContext("<Send>", number, "StrToValueInfo"));
      value = *read;
      engine.Check(engine.Get(entry::RpeConvertVInfoToPFInfo)(&value, &field.valueType, field.currentValue),
                   0, ItemContext("<Send>", number, "RpeConvertVInfoToPFInfo - CurrentValue"));
      field.currentValueSet = 1;
      engine.Check(engine.Get(entry::RpeSetNthParameterField)(job, fieldNumber, &field), job,
                   ItemContext("<Send>", number, "RpeSetNthParameterField"));
    }
    if (version7) SendValueLists(engine, job, number, item, changed ? &value : nullptr);
  }
}

}  // namespace component
