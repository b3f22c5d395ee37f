#pragma once
// A listed parameter field, and the engine reads that listing and sending share.
#include <optional>
#include <string>
#include <vector>

#include "component/engine_library.h"
#include "component/trpe_param_fields.h"

namespace component::detail {

struct ParamItem {
  std::string name;
  std::string reportName;
  std::string prompt;
  TRpParamFieldType type = pfString;
  std::string value;
  // The field's default as the listing read it, and whether a value was
  // written since: an untouched item sends the default itself, which its
  // two-decimal text may not hold (0.075 reads back as 0.07).
  std::optional<RpeValueInfo> listedDefault;
  bool valueWritten = false;
  // Read from engines of major version 7 or later only.
  std::vector<RpeValueInfo> defaultValues;
  std::vector<RpeValueInfo> currentValues;
};

// "<Retrieve> ParamFields[3] <RpeGetNthParameterField>" and the like.
std::string ItemContext(const char* road, int number, const std::string& step);

RpeParameterFieldInfo ReadField(const EngineLibrary& engine, RpeJob job, int16_t n,
                                const std::string& context);

// A field's engine-coded value as a value record (conversion errors are left on job 0).
RpeValueInfo ConvertValue(const EngineLibrary& engine, const unsigned char* value, int16_t valueType,
                          const std::string& context);

enum class ValueList { Defaults, Current };
std::vector<RpeValueInfo> ReadValueList(const EngineLibrary& engine, RpeJob job, const ParamItem& item,
                                        ValueList list, const char* road, int number);

}  // namespace component::detail
