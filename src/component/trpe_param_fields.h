#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "component/rpe_types.h"

namespace component {

class TRpe;

// The report's parameter fields, reached one at a time through operator[].
class TRpeParamFields {
 public:
  explicit TRpeParamFields(TRpe& owner) : owner_(owner) {}

  // Opens the report (when not open yet) and reads its parameter fields.
  bool Retrieve();
  // Selects the item at `index`; an index outside the list is error 116.
  TRpeParamFields& operator[](int32_t index);
  int Count() const { return static_cast<int>(items_.size()); }

  void SetValue(const std::string& value);
  const std::string& Value() const;
  const std::string& Name() const;
  const std::string& ReportName() const;
  const std::string& Prompt() const;
  TRpParamFieldType ParamType() const;

 private:
  TRpe& owner_;
  int index_ = -1;
  std::vector<int> items_;
};

}  // namespace component
