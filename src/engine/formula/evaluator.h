#pragma once
// Row-by-row evaluation of a compiled formula.
#include "engine/formula/node.h"

namespace rpe::formula {

// NULL in gives NULL out, except that comparisons, matches, `and`, `or`,
// `not` and IsNull always give True or False (a NULL compares false).
Value evaluate(const Node& node, const RowLookup& row);

}  // namespace rpe::formula
