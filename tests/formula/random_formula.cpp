/*
 * Writes random selection formulas as text by walking down a small grammar: a condition joins
 * comparisons, and a comparison joins values of one kind, so that the operands' types fit. Each
 * choice draws from the one generator random_, so the text depends on the seed and on the order
 * and number of draws; adding, dropping or moving a choice changes the formulas that follow. Depth
 * shrinks on the way down, and at zero the methods settle for fields and literals, which ends the
 * recursion.
 */
#include "formula/random_formula.h"

#include <QStringList>

namespace formula_test {

namespace {

// Many of these sit at limits: 9007199254740993 is 2^53 + 1, the first whole number a double
// cannot hold, and 9223372036854775808 is one past the largest 64-bit integer.
const char* const kNumbers[] = {"101", "101.5", "102", "1e10", "-5", "0", "0.1", "2.5E3", "1e20",
                                "9007199254740992", "9007199254740993", "-9007199254740993",
                                "4503599627370497", "2147483647", "2147483648", "-2147483648",
                                "9223372036854775807", "9223372036854775808", "-9223372036854775808"};
// The inner quotes belong to the entry, since it is pasted into the formula as a string literal.
const char* const kTexts[] = {"\"anna\"", "\"Anna\"", "\"Ärger\"", "\"ärger\"", "\"ÄRGER\"", "\"zürich \"",
                              "\"\"", "\"A\"", "\"Z\"", "\"a\""};
const char* const kPatterns[] = {"\"A*\"", "\"*n*\"", "\"?nna\"", "\"Ä*\"", "\"*\"", "\"\"", "\"*ich \""};
const char* const kDates[] = {"#2024-03-01#", "Date(2024, 2, 29)", "#2023-12-31#", "#0001-01-01#"};
const char* const kDateTimes[] = {"#2024-03-01 10:30:00#", "DateTime(2024, 2, 29, 23, 59, 59)",
                                  "#2024-03-01 00:00:00#"};
const char* const kTimes[] = {"#10:30:00#", "Time(23, 59, 59)", "#00:00:00#", "#10:30:01#"};

// N comes from the array, so a table can grow without a count to update. The distribution includes
// both ends, hence N - 1.
template <std::size_t N>
QString any(std::mt19937& random, const char* const (&choices)[N]) {
  return QString::fromUtf8(choices[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)]);
}

// The pattern's %1, %2, ... filled with the parts. The parts are written as a
// braced list, which makes them in order, so that one seed gives one formula
// whatever the compiler.
QString Fill(const QString& pattern, const QStringList& parts) {
  // The parts go in with one arg call, which does not search inserted text for further markers.
  // Callers keep to three parts at most; a fourth would be dropped, and an empty list would be
  // read out of range.
  switch (parts.size()) {
    case 1: return pattern.arg(parts[0]);
    case 2: return pattern.arg(parts[0], parts[1]);
    default: return pattern.arg(parts[0], parts[1], parts[2]);
  }
}

}  // namespace

// Repeating an entry raises its odds. The list must not be empty, and the reference dies with the
// caller's list at the end of the full expression, so callers copy the value or use it at once.
template <typename T>
const T& RandomFormula::pick(std::initializer_list<T> choices) {
  return choices.begin()[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random_)];
}

QString RandomFormula::word(std::initializer_list<const char*> choices) { return QString::fromUtf8(pick(choices)); }

bool RandomFormula::chance(int percent) { return std::uniform_int_distribution<int>(1, 100)(random_) <= percent; }

QString RandomFormula::condition(int depth) {
  // Depth is tested first, so at zero no number is drawn for chance.
  if (depth <= 0 || chance(40)) return comparison(depth);
  switch (pick({0, 1, 2, 3})) {
    case 0: return QStringLiteral("not (%1)").arg(condition(depth - 1));
    case 1: return Fill(QStringLiteral("(%1) and (%2)"), {condition(depth - 1), condition(depth - 1)});
    case 2: return Fill(QStringLiteral("(%1) or (%2)"), {condition(depth - 1), condition(depth - 1)});
    default: return Fill(QStringLiteral("(%1) = %2"), {comparison(depth - 1), word({"True", "False"})});
  }
}

QString RandomFormula::comparison(int depth) {
  // Number stands twice, which gives it two chances in six; below, the plain comparison has three
  // in seven.
  const Kind kind = pick({Kind::Number, Kind::Number, Kind::String, Kind::Date, Kind::DateTime, Kind::Time});
  const int inner = std::max(depth - 1, 0);
  switch (pick({0, 0, 0, 1, 2, 3, 4})) {
    case 0: {
      // A date compares with a date-time as that day's midnight.
      const Kind other = kind == Kind::Date && chance(30) ? Kind::DateTime : kind;
      return Fill(QStringLiteral("%1 %2 %3"),
                  {value(kind, inner), word({"=", "<>", "<", "<=", ">", ">="}), value(other, inner)});
    }
    case 1: return QStringLiteral("IsNull(%1)").arg(value(kind, inner));
    case 2:
      return Fill(QStringLiteral("%1 in [%2, %3]"), {value(kind, inner), value(kind, 0), value(kind, 0)});
    // The bounds are drawn independently, so the lower one may exceed the upper, and either may be
    // a field.
    case 3: return Fill(QStringLiteral("%1 in %2 to %3"), {value(kind, inner), value(kind, 0), value(kind, 0)});
    default:
      // The kind drawn above is not used here, as both operators take texts. One time in five the
      // pattern is itself a text value, which may be the field {m.s}.
      return Fill(QStringLiteral("%1 %2 %3"),
                  {text(inner), word({"like", "startswith"}), chance(80) ? any(random_, kPatterns) : text(0)});
  }
}

// Dates and times have no nested forms, so depth matters only to numbers and texts.
QString RandomFormula::value(Kind kind, int depth) {
  switch (kind) {
    case Kind::Number: return number(depth);
    case Kind::String: return text(depth);
    case Kind::Date: return chance(60) ? QStringLiteral("{m.d}") : any(random_, kDates);
    case Kind::DateTime: return chance(60) ? QStringLiteral("{m.dt}") : any(random_, kDateTimes);
    case Kind::Time: return chance(60) ? QStringLiteral("{m.t}") : any(random_, kTimes);
  }
  // Reached only if a Kind is added without a case above.
  return {};
}

QString RandomFormula::number(int depth) {
  if (depth <= 0 || chance(50))
    return chance(55) ? word({"{m.k}", "{m.big}", "{m.r}"}) : any(random_, kNumbers);
  switch (pick({0, 1, 2, 3, 4})) {
    case 0:
      // The parentheses keep the drawn grouping when the result becomes an operand. The divisor
      // may be the literal 0.
      return Fill(QStringLiteral("(%1 %2 %3)"), {number(depth - 1), word({"+", "-", "*", "/"}), number(depth - 1)});
    case 1: return QStringLiteral("-%1").arg(number(depth - 1));
    case 2: return QStringLiteral("Length(%1)").arg(text(depth - 1));
    case 3: return Fill(QStringLiteral("%1(%2)"), {word({"Year", "Month", "Day"}), value(Kind::Date, 0)});
    default: return QStringLiteral("Year(%1)").arg(value(Kind::DateTime, 0));
  }
}

QString RandomFormula::text(int depth) {
  if (depth <= 0 || chance(50)) return chance(60) ? QStringLiteral("{m.s}") : any(random_, kTexts);
  switch (pick({0, 1, 2})) {
    case 0: return Fill(QStringLiteral("%1(%2)"), {word({"UpperCase", "LowerCase", "Trim"}), text(depth - 1)});
    case 1: return Fill(QStringLiteral("(%1 & %2)"), {text(depth - 1), text(depth - 1)});
    default: return Fill(QStringLiteral("(%1 + %2)"), {text(depth - 1), text(depth - 1)});
  }
}

}  // namespace formula_test
