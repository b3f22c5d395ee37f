/*
 * Builds a list of items from the engine's parameter fields and lets callers read or change one
 * through a cursor, index_. Retrieve opens the job through the owner, fills items_ in the engine's
 * order and leaves the cursor on the first item. operator[] moves the cursor and returns the same
 * object, so a subscript stays in effect for later calls. The accessors go through Current, which
 * yields null when the cursor is outside the list.
 */
#include "component/trpe_param_fields.h"

#include "component/error_road.h"
#include "component/param_item.h"
#include "component/trpe.h"
#include "component/value_text.h"

namespace component {

TRpeParamFields::TRpeParamFields(TRpe& owner) : owner_(owner) {}
TRpeParamFields::~TRpeParamFields() = default;

int TRpeParamFields::Count() const { return static_cast<int>(items_.size()); }

void TRpeParamFields::Clear() {
  items_.clear();
  index_ = -1;
}

bool TRpeParamFields::Retrieve() {
  try {
    const RpeJob job = owner_.EnsureJob();
    // Runs only after EnsureJob has returned, so a throw from there skips this clearing.
    Clear();
    const detail::EngineLibrary& engine = owner_.Engine();
    const int16_t count = engine.Get(entry::RpeGetNParameterFields)(job);
    if (count < 0) engine.RaiseEngineError(job, "<Retrieve> ParamFields <RpeGetNParameterFields>");
    for (int16_t n = 0; n < count; ++n) {
      const RpeParameterFieldInfo field =
          detail::ReadField(engine, job, n, detail::ItemContext("<Retrieve>", n, "RpeGetNthParameterField"));
      detail::ParamItem item;
      item.name = field.name;
      item.reportName = field.reportName;
      item.prompt = field.prompt;
      item.type = static_cast<TRpParamFieldType>(field.valueType);
      // Name and report name must both match to count as a duplicate, so a main report and a
      // subreport may each have a field called "Year".
      for (const detail::ParamItem& listed : items_) {
        if (listed.name == item.name && listed.reportName == item.reportName)
          owner_.Errors().Raise(detail::OwnError::ItemExists, "ParamFields <" + item.name + ">");
      }
      if (field.defaultValueSet) {
        const RpeValueInfo value = detail::ConvertValue(
            engine, field.defaultValue, field.valueType,
            detail::ItemContext("<Retrieve>", n, "RpeConvertPFInfoToVInfo - DefaultValue"));
        item.value = detail::ValueText(value, item.type);
        // The engine's record is kept beside the text because the text can lose precision: 3.14159
        // becomes "3.14".
        item.listedDefault = value;
      }
      if (owner_.Version().Major >= 7) {
        item.defaultValues =
            detail::ReadValueList(engine, job, item, detail::ValueList::Defaults, "<Retrieve>", n);
        item.currentValues =
            detail::ReadValueList(engine, job, item, detail::ValueList::Current, "<Retrieve>", n);
      }
      items_.push_back(std::move(item));
      // The cursor follows the loop, so after an abandoned listing the items read so far remain
      // and the last complete one is current.
      index_ = n;
    }
    // With no fields, index_ keeps the -1 set by Clear.
    if (!items_.empty()) index_ = 0;
    return true;
  } catch (const detail::Abandoned&) {
    return false;
  }
}

TRpeParamFields& TRpeParamFields::operator[](int32_t index) {
  if (index >= 0 && index < Count()) {
    index_ = index;
    return *this;
  }
  // No item stays current, so that a value meant for this index lands nowhere.
  index_ = -1;
  try {
    owner_.Errors().Raise(detail::OwnError::SubscriptOutOfRange,
                          "ParamFields[" + std::to_string(index) + "]");
  } catch (const detail::Abandoned&) {
  }
  return *this;
}

const detail::ParamItem* TRpeParamFields::Current() const {
  return index_ >= 0 && index_ < Count() ? &items_[static_cast<size_t>(index_)] : nullptr;
}

void TRpeParamFields::SetValue(const std::string& value) {
  if (index_ < 0 || index_ >= Count()) return;
  detail::ParamItem& item = items_[static_cast<size_t>(index_)];
  item.value = value;
  // Set even when the new text equals the old one; the text is not checked against the field's
  // type here.
  item.valueWritten = true;
}

namespace {
// Lives as long as the program, so the accessors can return a reference to it when no item is
// current.
const std::string kNoText;
}

const std::string& TRpeParamFields::Value() const { return Current() ? Current()->value : kNoText; }
const std::string& TRpeParamFields::Name() const { return Current() ? Current()->name : kNoText; }
const std::string& TRpeParamFields::ReportName() const { return Current() ? Current()->reportName : kNoText; }
const std::string& TRpeParamFields::Prompt() const { return Current() ? Current()->prompt : kNoText; }
TRpParamFieldType TRpeParamFields::ParamType() const { return Current() ? Current()->type : pfString; }

}  // namespace component
