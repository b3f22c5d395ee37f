#pragma once
// The compiled, type-checked form of a formula: a tree of typed nodes.
#include "engine/formula/value.h"

#include <memory>
#include <vector>

namespace rpe::formula {

enum class Op {
  Constant,  // a literal, a parameter, or a part without fields, folded
  Field,
  Negate,
  Add,  // numbers, or strings joined
  Subtract,
  Multiply,
  Divide,
  Concat,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  InList,      // operands: the value, then the list's elements
  InRange,     // operands: the value, the low and the high end
  Like,        // operands: the value, the pattern
  StartsWith,  // operands: the value, the prefix
  And,
  Or,
  Not,
  IsNull,
  UpperCase,
  LowerCase,
  Trim,
  Length,
  Year,
  Month,
  Day,
};

struct Node {
  Op op = Op::Constant;
  Type type = Type::Boolean;
  int position = 1;  // of the operator, or of the operand's first character
  Value constant;    // Op::Constant
  FieldRef field;    // Op::Field
  std::vector<std::unique_ptr<Node>> operands;
  int depth = 1;  // of the tree from here down

  const Node& operand(std::size_t i) const { return *operands[i]; }
};

inline bool isComparison(Op op) { return op >= Op::Equal && op <= Op::GreaterEqual; }

}  // namespace rpe::formula
