#pragma once
// The text forms of parameter values: how an engine value is written, and how
// a caller's text is read by the type of its field.
#include <optional>
#include <string>

#include "component/own_errors.h"
#include "component/rpe_types.h"
#include "rpe.h"

namespace component::detail {

// The component's text of an engine value, e.g. "5.00", "True", "1998,7,15".
std::string ValueText(const RpeValueInfo& value, TRpParamFieldType type);

// The value that `text` stands for in a field of `type`; nullopt when the
// text cannot be read as that type.
std::optional<RpeValueInfo> ReadValueText(const std::string& text, TRpParamFieldType type);

// The own error for a text that a field of `type` refuses.
OwnError RefusedValueError(TRpParamFieldType type);

bool SameValue(const RpeValueInfo& a, const RpeValueInfo& b);

}  // namespace component::detail
