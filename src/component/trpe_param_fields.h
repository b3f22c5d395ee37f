#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "component/rpe_types.h"

namespace component {

class TRpe;
namespace detail {
struct ParamItem;
}

// A report's parameter fields as the engine lists them, reached one at a
// time: operator[] selects the current item, the other members read or
// write it. Values are kept as texts and reach the engine at TRpe::Execute.
class TRpeParamFields {
 public:
  explicit TRpeParamFields(TRpe& owner);
  ~TRpeParamFields();
  TRpeParamFields(const TRpeParamFields&) = delete;
  TRpeParamFields& operator=(const TRpeParamFields&) = delete;

  // Opens the report's job unless open and lists its fields; each item's
  // value is the text of its field's default value. False when an error was
  // ignored by the OnError handler.
  bool Retrieve();
  // Makes item `index` the current one; outside the list: error 116, and no
  // item is current.
  TRpeParamFields& operator[](int32_t index);
  int Count() const;
  int ItemIndex() const { return index_; }

  // Writes the current item's value; nothing when no item is current.
  void SetValue(const std::string& value);
  const std::string& Value() const;
  const std::string& Name() const;
  const std::string& ReportName() const;
  const std::string& Prompt() const;
  TRpParamFieldType ParamType() const;

 private:
  friend class TRpe;
  const detail::ParamItem* Current() const;
  void Clear();
  // Hands each item's value to the engine as its field's current value.
  void Send(int16_t job);

  TRpe& owner_;
  int index_ = -1;
  std::vector<detail::ParamItem> items_;
};

}  // namespace component
