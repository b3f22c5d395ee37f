#pragma once
// Translates a compiled formula into a SQL WHERE clause with bound values.
#include "engine/formula/node.h"

namespace rpe::formula {

// nullopt when a part has no translation for the dialect that selects
// exactly the rows that evaluate() would; but of a conjunction the parts
// that translate are written, as a partial clause (see SqlWhere).
std::optional<SqlWhere> writeSql(const Node& root, SqlDialect dialect,
                                 const std::function<QString(const FieldRef&)>& column);

}  // namespace rpe::formula
