#include "component/param_item.h"

namespace component::detail {

std::string ItemContext(const char* road, int number, const std::string& step) {
  return std::string(road) + " ParamFields[" + std::to_string(number) + "] <" + step + ">";
}

RpeParameterFieldInfo ReadField(const EngineLibrary& engine, RpeJob job, int16_t n,
                                const std::string& context) {
  RpeParameterFieldInfo field{};
  field.structSize = sizeof field;
  engine.Check(engine.Get(entry::RpeGetNthParameterField)(job, n, &field), job, context);
  // The engine's texts are read as zero-terminated.
  field.name[sizeof field.name - 1] = '\0';
  field.prompt[sizeof field.prompt - 1] = '\0';
  field.reportName[sizeof field.reportName - 1] = '\0';
  return field;
}

RpeValueInfo ConvertValue(const EngineLibrary& engine, const unsigned char* value, int16_t valueType,
                          const std::string& context) {
  RpeValueInfo info{};
  info.structSize = sizeof info;
  engine.Check(engine.Get(entry::RpeConvertPFInfoToVInfo)(value, valueType, &info), 0, context);
  info.text[sizeof info.text - 1] = '\0';
  return info;
}

std::vector<RpeValueInfo> ReadValueList(const EngineLibrary& engine, RpeJob job, const ParamItem& item,
                                        ValueList list, const char* road, int number) {
  const bool defaults = list == ValueList::Defaults;
  const auto countEntry =
      defaults ? entry::RpeGetNParameterDefaultValues : entry::RpeGetNParameterCurrentValues;
  const auto valueEntry =
      defaults ? entry::RpeGetNthParameterDefaultValue : entry::RpeGetNthParameterCurrentValue;
  const int16_t count = engine.Get(countEntry)(job, item.name.c_str(), item.reportName.c_str());
  if (count < 0) engine.RaiseEngineError(job, ItemContext(road, number, countEntry.name));
  std::vector<RpeValueInfo> values;
  for (int16_t i = 0; i < count; ++i) {
    RpeValueInfo value{};
    value.structSize = sizeof value;
    engine.Check(engine.Get(valueEntry)(job, item.name.c_str(), item.reportName.c_str(), i, &value), job,
                 ItemContext(road, number, valueEntry.name));
    value.text[sizeof value.text - 1] = '\0';
    values.push_back(value);
  }
  return values;
}

}  // namespace component::detail
