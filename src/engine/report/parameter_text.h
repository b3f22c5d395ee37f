#pragma once
#include <QString>
#include <functional>
#include <optional>

namespace rpe {

// Puts a value in place of each {?Name} whose name `value` knows; other
// braces stay as they are.
QString SubstituteParameters(const QString& text, const std::function<std::optional<QString>(const QString&)>& value);

}  // namespace rpe
