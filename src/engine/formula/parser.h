#pragma once
// Builds the typed node tree from a formula's tokens, checking every
// reference and type on the way.
#include "engine/formula/node.h"

namespace rpe::formula {

struct ParsedFormula {
  std::unique_ptr<Node> root;  // null for an empty formula
  QVector<FieldRef> fields;    // each once, in order of first use
};

// Throws CompileError.
ParsedFormula parse(const QString& text, const Schema& schema);

}  // namespace rpe::formula
