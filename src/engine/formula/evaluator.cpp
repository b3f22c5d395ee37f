/*
 * Computes the value of a formula tree for one row by recursing from a node into its operands.
 * Field nodes fetch their value through the row lookup and constants carry their own, while the
 * helpers above evaluate do the work of single operators on finished values. Types are not checked
 * again here: the parser has refused trees whose operands do not fit, and the std::get calls rely
 * on that.
 */
#include "engine/formula/evaluator.h"

#include <QDate>
#include <limits>

namespace rpe::formula {

namespace {

// An unordered result, as a NaN gives, satisfies none of the operators. NotEqual is therefore
// spelled as less or greater, because `order != 0` would be true for it.
bool compares(Op op, std::partial_ordering order) {
  switch (op) {
    case Op::Equal: return order == 0;
    case Op::NotEqual: return order < 0 || order > 0;
    case Op::Less: return order < 0;
    case Op::LessEqual: return order <= 0;
    case Op::Greater: return order > 0;
    case Op::GreaterEqual: return order >= 0;
    default: return false;
  }
}

Value arithmetic(Op op, const Value& a, const Value& b) {
  if (isNull(a) || isNull(b)) return {};
  // Add serves numbers and strings alike; the value held by the first operand decides, and the
  // parser lets a String be added only to a String.
  if (const auto* s = std::get_if<QString>(&a)) return *s + std::get<QString>(b);
  // In floating point, as the database calculates.
  const double x = toDouble(a), y = toDouble(b);
  switch (op) {
    case Op::Add: return x + y;
    case Op::Subtract: return x - y;
    case Op::Multiply: return x * y;
    // Division by zero gives NULL, so a comparison with the quotient is false instead of the run
    // failing.
    case Op::Divide: return y == 0 ? Value() : Value(x / y);
    default: return {};
  }
}

// Whole numbers stay exact; only the lowest qint64 has no negative in range.
Value negated(const Value& v) {
  if (const qint64* i = std::get_if<qint64>(&v))
    return *i == std::numeric_limits<qint64>::min() ? Value(-double(*i)) : Value(-*i);
  if (const double* d = std::get_if<double>(&v)) return -*d;
  return {};
}

QDate dateOf(const Value& v) {
  if (const auto* day = std::get_if<CalendarDay>(&v)) return toQDate(*day);
  // Only a Date or a DateTime gets here, as the parser turns down a Time argument.
  return toQDate(std::get<Moment>(v));
}

// The string function `op` applied to a non-NULL text.
Value stringFunction(Op op, const QString& s) {
  switch (op) {
    case Op::UpperCase: return s.toUpper();
    case Op::LowerCase: return s.toLower();
    case Op::Trim: return trimBlanks(s);
    case Op::Length: return double(codePointLength(s));
    default: return {};
  }
}

Value datePart(Op op, const QDate& date) {
  switch (op) {
    case Op::Year: return double(date.year());
    case Op::Month: return double(date.month());
    case Op::Day: return double(date.day());
    default: return {};
  }
}

}  // namespace

Value evaluate(const Node& node, const RowLookup& row) {
  const auto operand = [&](std::size_t i) { return evaluate(node.operand(i), row); };
  switch (node.op) {
    case Op::Constant:
      return node.constant;
    case Op::Field:
      return fromVariant(row(node.field), node.type);
    case Op::Negate:
      return negated(operand(0));
    case Op::Add:
    case Op::Subtract:
    case Op::Multiply:
    case Op::Divide:
    case Op::Concat:
      return arithmetic(node.op == Op::Concat ? Op::Add : node.op, operand(0), operand(1));
    case Op::Equal:
    case Op::NotEqual:
    case Op::Less:
    case Op::LessEqual:
    case Op::Greater:
    case Op::GreaterEqual: {
      const Value a = operand(0);
      // Answers without evaluating the right side, since a NULL on the left already settles the
      // comparison.
      if (isNull(a)) return false;
      const Value b = operand(1);
      return !isNull(b) && compares(node.op, compareValues(a, b));
    }
    case Op::InList: {
      const Value v = operand(0);
      if (isNull(v)) return false;
      for (std::size_t i = 1; i < node.operands.size(); ++i) {
        const Value element = operand(i);
        // NULL elements are passed over, not matched: 3 in a list of 1, NULL and 3 is true, and a
        // list without elements gives false.
        if (!isNull(element) && compareValues(v, element) == 0) return true;
      }
      return false;
    }
    case Op::InRange: {
      const Value v = operand(0), low = operand(1), high = operand(2);
      if (isNull(v) || isNull(low) || isNull(high)) return false;
      // Both ends belong to the range. Ends in the wrong order select nothing: 5 in 9 to 1 fails
      // on the first test.
      return compareValues(low, v) <= 0 && compareValues(v, high) <= 0;
    }
    case Op::Like:
    case Op::StartsWith: {
      const Value v = operand(0), pattern = operand(1);
      if (isNull(v) || isNull(pattern)) return false;
      const QString& text = std::get<QString>(v);
      const QString& p = std::get<QString>(pattern);
      return node.op == Op::Like ? matchesWildcards(text, p) : text.startsWith(p);
    }
    case Op::And:
      return isTrue(operand(0)) && isTrue(operand(1));
    case Op::Or:
      return isTrue(operand(0)) || isTrue(operand(1));
    case Op::Not:
      // A NULL operand is not true, so its negation is true.
      return !isTrue(operand(0));
    case Op::IsNull:
      return isNull(operand(0));
    case Op::UpperCase:
    case Op::LowerCase:
    case Op::Trim:
    case Op::Length: {
      const Value v = operand(0);
      return isNull(v) ? Value() : stringFunction(node.op, std::get<QString>(v));
    }
    case Op::Year:
    case Op::Month:
    case Op::Day: {
      const Value v = operand(0);
      return isNull(v) ? Value() : datePart(node.op, dateOf(v));
    }
  }
  return {};
}

}  // namespace rpe::formula
