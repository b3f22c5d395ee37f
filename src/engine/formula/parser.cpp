/*
 * Turns the tokens of a formula into a type-checked tree by recursive descent. Each precedence
 * level is a method that calls the next tighter one: or, and, not, comparison, &, + and -, * and
 * /, unary minus, and single values. The methods share one position in the token list and build
 * operators through make, which folds parts without fields into constants by running the evaluator
 * at once. Errors are thrown by fail, and the unique_ptrs then release whatever was already built.
 */
#include "engine/formula/parser.h"

#include "engine/formula/evaluator.h"
#include "engine/formula/lexer.h"

#include <QDate>
#include <QTime>

namespace rpe::formula {

namespace {

using NodePtr = std::unique_ptr<Node>;

// Evaluating and translating recurse over the tree, and parsing over the
// brackets: limits keep a monstrous formula from exhausting the stack.
constexpr int kMaxDepth = 2000;
// The outermost expression takes one level itself, so 199 nested brackets pass and the 200th is
// refused.
constexpr int kMaxNesting = 200;

// Number and Currency compare with each other, and so do Date and DateTime. A Time compares only
// with a Time, and a String only with a String.
bool comparable(Type a, Type b) {
  if (isNumeric(a) && isNumeric(b)) return true;
  const auto temporal = [](Type t) { return t == Type::Date || t == Type::DateTime; };
  return a == b || (temporal(a) && temporal(b));
}

// Currency wins over Number, for a quotient as well as for a sum.
Type numericResult(Type a, Type b) {
  return a == Type::Currency || b == Type::Currency ? Type::Currency : Type::Number;
}

struct FunctionInfo {
  const char* name;
  Op op;
};
// The functions of one argument. Date, DateTime and Time are missing because function sends them
// to dateValue before it searches here; a new entry also needs its argument check and result type
// there.
constexpr FunctionInfo kFunctions[] = {
    {"IsNull", Op::IsNull}, {"UpperCase", Op::UpperCase}, {"LowerCase", Op::LowerCase},
    {"Trim", Op::Trim},     {"Length", Op::Length},       {"Year", Op::Year},
    {"Month", Op::Month},   {"Day", Op::Day},
};

// Meant for one run: the position and the collected fields are not set back. The tokens and the
// schema are held by reference and must outlive the parser.
class Parser {
 public:
  Parser(const QVector<Token>& tokens, const Schema& schema) : tokens_(tokens), schema_(schema) {}

  ParsedFormula run() {
    ParsedFormula result;
    // A text without tokens gives a result whose root is null, which users of the result must
    // expect.
    if (peek().kind == TokenKind::End) return result;
    const int start = peek().position;
    NodePtr root = orExpression();
    // Whatever the grammar could not attach is an error. In a = b = c the first comparison is
    // complete after b, so the second = is reported here.
    if (peek().kind != TokenKind::End)
      fail(peek().position, QStringLiteral("Unexpected %1").arg(describe(peek())));
    if (root->type != Type::Boolean)
      fail(start, QStringLiteral("The formula must give a Boolean, not a %1").arg(typeName(root->type)));
    result.root = std::move(root);
    result.fields = fields_;
    return result;
  }

 private:
  // Counts one level of recursion for as long as it lives.
  struct Nested {
    // Throws before the parser recurses further. Keep the object in a named local, as a temporary
    // would give its level back at once.
    explicit Nested(Parser& parser) : parser(parser) {
      if (++parser.nesting_ > kMaxNesting)
        fail(parser.peek().position, QStringLiteral("Formula nested too deeply"));
    }
    ~Nested() { --parser.nesting_; }
    Parser& parser;
  };

  // Reading without a bounds check relies on the closing End token. Only primary and dateValue can
  // step over it, and both fail straight away without peeking again.
  const Token& peek() const { return tokens_[index_]; }
  const Token& next() { return tokens_[index_++]; }

  // Words match in any case, so AND and and are the same operator.
  bool atWord(const char* word) const {
    return peek().kind == TokenKind::Word &&
           peek().text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
  bool atSymbol(const char* symbol) const {
    return peek().kind == TokenKind::Symbol && peek().text == QLatin1String(symbol);
  }

  void expectSymbol(const char* symbol) {
    if (!atSymbol(symbol))
      fail(peek().position,
           QStringLiteral("Expected %1 but found %2").arg(QLatin1String(symbol), describe(peek())));
    ++index_;
  }

  // A node over `operands`, folded into a constant when none reads a field.
  static NodePtr make(Op op, Type type, int position, std::vector<NodePtr> operands) {
    auto node = std::make_unique<Node>();
    node->op = op;
    node->type = type;
    node->position = position;
    node->operands = std::move(operands);
    bool constant = true;
    for (const NodePtr& operand : node->operands) {
      constant = constant && operand->op == Op::Constant;
      // A chain grows by one level per operator, although it is parsed in a loop: 1999 comparisons
      // of a field with a value, joined by and, reach depth 2000 and still pass.
      node->depth = std::max(node->depth, operand->depth + 1);
    }
    if (node->depth > kMaxDepth) fail(position, QStringLiteral("Formula too long to follow"));
    if (constant) {
      // Must run while the node still has its operator and operands. The lookup is only a
      // placeholder, since no operand here reads a field: in {T.A} = 2 * 3 the product becomes the
      // constant 6, and the comparison stays.
      node->constant = evaluate(*node, [](const FieldRef&) { return QVariant(); });
      node->op = Op::Constant;
      node->operands.clear();
    }
    return node;
  }
  static NodePtr make(Op op, Type type, int position, NodePtr a, NodePtr b = nullptr) {
    std::vector<NodePtr> operands;
    operands.push_back(std::move(a));
    // Unary operators pass no second operand; a null entry in the list would be dereferenced by
    // the loop in make.
    if (b) operands.push_back(std::move(b));
    return make(op, type, position, std::move(operands));
  }
  // The node keeps the default operator, Op::Constant.
  static NodePtr constant(Value value, Type type, int position) {
    auto node = std::make_unique<Node>();
    node->type = type;
    node->position = position;
    node->constant = std::move(value);
    return node;
  }

  static void requireBoolean(const Node& operand, const QString& op, int position) {
    if (operand.type != Type::Boolean)
      fail(position, QStringLiteral("Operator %1 needs Boolean operands, found %2")
                         .arg(op, typeName(operand.type)));
  }
  static void requireString(const Node& operand, const QString& op, int position) {
    if (operand.type != Type::String)
      fail(position, QStringLiteral("Operator %1 needs String operands, found %2")
                         .arg(op, typeName(operand.type)));
  }
  static void requireNumber(const Node& operand, const QString& op, int position) {
    if (!isNumeric(operand.type))
      fail(position, QStringLiteral("Operator %1 needs Number operands, found %2")
                         .arg(op, typeName(operand.type)));
  }
  static void requireComparable(const Node& a, const Node& b, int position) {
    if (!comparable(a.type, b.type))
      fail(position, QStringLiteral("Cannot compare %1 with %2").arg(typeName(a.type), typeName(b.type)));
  }

  // Collects a chain of one operator from left to right: a or b or c becomes (a or b) or c.
  // `operand` is the method of the next tighter level. The right side is parsed before either type
  // is checked, so a syntax error there is reported first.
  NodePtr logical(Op op, const char* word, NodePtr (Parser::*operand)()) {
    NodePtr left = (this->*operand)();
    while (atWord(word)) {
      const Token& token = next();
      NodePtr right = (this->*operand)();
      requireBoolean(*left, token.text, token.position);
      requireBoolean(*right, token.text, token.position);
      left = make(op, Type::Boolean, token.position, std::move(left), std::move(right));
    }
    return left;
  }
  NodePtr orExpression() {
    // Counted here because brackets and function arguments re-enter the grammar through this
    // method.
    const Nested nested(*this);
    return logical(Op::Or, "or", &Parser::andExpression);
  }
  // Binds tighter than or: a or b and c is read as a or (b and c).
  NodePtr andExpression() { return logical(Op::And, "and", &Parser::notExpression); }

  // Negates a whole comparison: not {T.A} = 1 means not ({T.A} = 1).
  NodePtr notExpression() {
    if (!atWord("not")) return comparison();
    const Token& token = next();
    // A row of nots recurses without passing orExpression, so it needs its own count.
    const Nested nested(*this);
    NodePtr operand = notExpression();
    requireBoolean(*operand, token.text, token.position);
    return make(Op::Not, Type::Boolean, token.position, std::move(operand));
  }

  // Takes at most one comparison operator and does not loop, so comparisons cannot be chained
  // without brackets. With no operator the left side is returned as it is.
  NodePtr comparison() {
    NodePtr left = concatenation();
    static const std::pair<const char*, Op> kComparisons[] = {
        {"=", Op::Equal}, {"<>", Op::NotEqual},   {"<", Op::Less},
        {"<=", Op::LessEqual}, {">", Op::Greater}, {">=", Op::GreaterEqual}};
    for (const auto& [symbol, op] : kComparisons) {
      // The lexer delivers <= as one symbol, so < cannot match its first half and the order of the
      // table does not matter.
      if (!atSymbol(symbol)) continue;
      const Token& token = next();
      NodePtr right = concatenation();
      requireComparable(*left, *right, token.position);
      if (left->type == Type::Boolean && op != Op::Equal && op != Op::NotEqual)
        fail(token.position, QStringLiteral("Booleans can only be compared with = and <>"));
      return make(op, Type::Boolean, token.position, std::move(left), std::move(right));
    }
    if (atWord("in")) return membership(std::move(left));
    if (atWord("like") || atWord("startswith")) {
      const Token& token = next();
      NodePtr right = concatenation();
      requireString(*left, token.text, token.position);
      requireString(*right, token.text, token.position);
      const Op op = token.text.compare(QLatin1String("like"), Qt::CaseInsensitive) == 0 ? Op::Like
                                                                                        : Op::StartsWith;
      return make(op, Type::Boolean, token.position, std::move(left), std::move(right));
    }
    return left;
  }

  // `in [a, b, ...]` or `in low to high`.
  NodePtr membership(NodePtr value) {
    const int position = next().position;
    std::vector<NodePtr> operands;
    operands.push_back(std::move(value));
    if (atSymbol("[")) {
      ++index_;
      while (!atSymbol("]")) {
        // The list already holds the tested value, so a comma is due from the second element on.
        // An empty list is accepted and matches no row; a comma before the closing bracket fails,
        // because a value must follow it.
        if (operands.size() > 1) expectSymbol(",");
        operands.push_back(concatenation());
        requireComparable(*operands.front(), *operands.back(), operands.back()->position);
      }
      ++index_;
      return make(Op::InList, Type::Boolean, position, std::move(operands));
    }
    // The ends are read at the level of &, so they may be calculated: in 1 to 5 + 1 has 6 as its
    // high end. The word to belongs to no operator and stops the low end.
    operands.push_back(concatenation());
    if (!atWord("to"))
      fail(peek().position, QStringLiteral("Expected to or [ after in but found %1").arg(describe(peek())));
    ++index_;
    operands.push_back(concatenation());
    // Each end is checked against the tested value, not against the other end.
    for (std::size_t i = 1; i < 3; ++i)
      requireComparable(*operands.front(), *operands[i], operands[i]->position);
    if (operands.front()->type == Type::Boolean)
      fail(position, QStringLiteral("A range cannot hold Booleans"));
    return make(Op::InRange, Type::Boolean, position, std::move(operands));
  }

  // Binds looser than + and takes Strings only; numbers are not converted to text.
  NodePtr concatenation() {
    NodePtr left = additive();
    while (atSymbol("&")) {
      const Token& token = next();
      NodePtr right = additive();
      requireString(*left, token.text, token.position);
      requireString(*right, token.text, token.position);
      left = make(Op::Concat, Type::String, token.position, std::move(left), std::move(right));
    }
    return left;
  }

  NodePtr additive() {
    NodePtr left = term();
    while (atSymbol("+") || atSymbol("-")) {
      const Token& token = next();
      NodePtr right = term();
      // Two Strings under + become an Op::Add of type String, which the evaluator joins.
      const bool joins = token.text == u'+' && left->type == Type::String && right->type == Type::String;
      if (!joins && !(isNumeric(left->type) && isNumeric(right->type))) {
        if (token.text == u'+')
          fail(token.position, QStringLiteral("Operator + needs two Numbers or two Strings, found %1 and %2")
                                   .arg(typeName(left->type), typeName(right->type)));
        // Only a minus gets this far, with at least one side that is not numeric, so one of the
        // two calls fails and names that side's type.
        requireNumber(*left, token.text, token.position);
        requireNumber(*right, token.text, token.position);
      }
      const Type type = joins ? Type::String : numericResult(left->type, right->type);
      left = make(token.text == u'+' ? Op::Add : Op::Subtract, type, token.position, std::move(left),
                  std::move(right));
    }
    return left;
  }

  // Multiplication and division share one level and group from the left: 12 / 2 * 3 is 18.
  NodePtr term() {
    NodePtr left = unary();
    while (atSymbol("*") || atSymbol("/")) {
      const Token& token = next();
      NodePtr right = unary();
      requireNumber(*left, token.text, token.position);
      requireNumber(*right, token.text, token.position);
      const Type type = numericResult(left->type, right->type);
      left = make(token.text == u'*' ? Op::Multiply : Op::Divide, type, token.position, std::move(left),
                  std::move(right));
    }
    return left;
  }

  // Binds tighter than * and allows repetition, as in --5. The recursion does not pass
  // orExpression and is counted here.
  NodePtr unary() {
    if (!atSymbol("-")) return primary();
    const Token& token = next();
    const Nested nested(*this);
    NodePtr operand = unary();
    requireNumber(*operand, token.text, token.position);
    const Type type = operand->type;
    return make(Op::Negate, type, token.position, std::move(operand));
  }

  NodePtr primary() {
    const Token& token = next();
    switch (token.kind) {
      case TokenKind::Number:
        // An exact integer is preferred; numbers with decimals or an exponent, or beyond the
        // qint64 range, are kept as doubles.
        return constant(token.integer ? Value(*token.integer) : Value(token.number), Type::Number, token.position);
      case TokenKind::String:
        return constant(token.text, Type::String, token.position);
      case TokenKind::DateLiteral:
        return constant(token.date, token.dateType, token.position);
      case TokenKind::Field:
        return field(token);
      case TokenKind::Parameter:
        return parameter(token);
      case TokenKind::Word:
        // The bracket is looked for first, so true followed by one is taken for a function name.
        if (atSymbol("(")) return function(token);
        if (token.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
          return constant(true, Type::Boolean, token.position);
        if (token.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
          return constant(false, Type::Boolean, token.position);
        // A misplaced keyword leaves the switch for the message that a value was expected, instead
        // of being called unknown.
        if (isKeyword(token.text)) break;
        fail(token.position, QStringLiteral("Unknown word %1").arg(token.text));
      case TokenKind::Symbol:
        if (token.text == u'(') {
          // Brackets add no node; they only restart at the loosest level.
          NodePtr inner = orExpression();
          expectSymbol(")");
          return inner;
        }
        break;
      case TokenKind::End:
        break;
    }
    fail(token.position, QStringLiteral("Expected a value but found %1").arg(describe(token)));
  }

  static bool isKeyword(const QString& word) {
    for (const char* keyword : {"and", "or", "not", "in", "to", "like", "startswith"})
      if (word.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0) return true;
    return false;
  }

  NodePtr field(const Token& token) {
    const std::optional<Type> type = schema_.fieldType(token.field);
    if (!type) {
      // The field is refused either way; this only picks the message that names the actual
      // mistake.
      if (!schema_.hasTable(token.field.table))
        fail(token.position, QStringLiteral("Unknown table %1").arg(token.field.table));
      fail(token.position,
           QStringLiteral("Unknown field %1 of table %2").arg(token.field.field, token.field.table));
    }
    // Each field is listed once, in the order of first use, however often the formula reads it.
    if (!fields_.contains(token.field)) fields_.append(token.field);
    // Built without make, which would take a node without operands for a constant and fold it.
    auto node = std::make_unique<Node>();
    node->op = Op::Field;
    node->type = *type;
    node->position = token.position;
    node->field = token.field;
    return node;
  }

  // The value goes into the tree as a constant, so parts that use only parameters and literals are
  // folded too. Another parameter value needs the formula to be parsed again.
  NodePtr parameter(const Token& token) {
    const std::optional<Type> type = schema_.parameterType(token.text);
    if (!type) fail(token.position, QStringLiteral("Unknown parameter %1").arg(token.text));
    return constant(fromVariant(schema_.parameterValue(token.text), *type), *type, token.position);
  }

  NodePtr function(const Token& name) {
    for (const char* literal : {"Date", "DateTime", "Time"})
      if (name.text.compare(QLatin1String(literal), Qt::CaseInsensitive) == 0) return dateValue(name);
    const FunctionInfo* info = nullptr;
    for (const FunctionInfo& f : kFunctions)
      if (name.text.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) info = &f;
    if (!info) fail(name.position, QStringLiteral("Unknown function %1").arg(name.text));
    expectSymbol("(");
    NodePtr argument = orExpression();
    // Caught ahead of the closing bracket, to say that there are too many arguments and not merely
    // that a bracket was expected.
    if (atSymbol(","))
      fail(peek().position, QStringLiteral("Function %1 takes one argument").arg(QLatin1String(info->name)));
    expectSymbol(")");
    const Type given = argument->type;
    const auto wrongArgument = [&](const char* needed) {
      fail(argument->position, QStringLiteral("Function %1 needs %2, found %3")
                                   .arg(QLatin1String(info->name), QLatin1String(needed), typeName(given)));
    };
    // Stays Number for Length, Year, Month and Day. IsNull accepts an argument of any type.
    Type type = Type::Number;
    switch (info->op) {
      case Op::IsNull:
        type = Type::Boolean;
        break;
      case Op::UpperCase:
      case Op::LowerCase:
      case Op::Trim:
        type = Type::String;
        // The text functions share the String check with Length, which differs only in its result
        // type.
        [[fallthrough]];
      case Op::Length:
        if (given != Type::String) wrongArgument("a String");
        break;
      default:
        if (given != Type::Date && given != Type::DateTime) wrongArgument("a Date or DateTime");
        break;
    }
    return make(info->op, type, name.position, std::move(argument));
  }

  // Date(y, m, d), DateTime(y, m, d, h, mi, s) and Time(h, mi, s).
  NodePtr dateValue(const Token& name) {
    const bool isTime = name.text.compare(QLatin1String("Time"), Qt::CaseInsensitive) == 0;
    const bool isDateTime = name.text.compare(QLatin1String("DateTime"), Qt::CaseInsensitive) == 0;
    // The parts are year, month, day and then hour, minute, second; Time alone fills the first
    // three places with its own.
    const int count = isDateTime ? 6 : 3;
    const QString form = isTime       ? QStringLiteral("Time(10, 30, 0)")
                         : isDateTime ? QStringLiteral("DateTime(1998, 7, 15, 10, 30, 0)")
                                      : QStringLiteral("Date(1998, 7, 15)");
    expectSymbol("(");
    int parts[6] = {};
    for (int i = 0; i < count; ++i) {
      if (i > 0) expectSymbol(",");
      const Token& part = next();
      // Only plain number tokens are taken, not expressions, so -1 or 1 + 1 is refused. The upper
      // limit also keeps the conversion to int in range.
      if (part.kind != TokenKind::Number || !part.whole || part.number > 9999)
        fail(part.position, QStringLiteral("Expected whole numbers as in %1").arg(form));
      parts[i] = int(part.number);
    }
    expectSymbol(")");
    if (isTime) {
      if (!QTime::isValid(parts[0], parts[1], parts[2]))
        fail(name.position, QStringLiteral("No such time of day"));
      return constant(makeTime(QTime(parts[0], parts[1], parts[2])), Type::Time, name.position);
    }
    const QDate date(parts[0], parts[1], parts[2]);
    // Catches what the single numbers cannot show: Date(1998, 2, 30) passes the loop and fails
    // here.
    if (!date.isValid()) fail(name.position, QStringLiteral("No such date"));
    if (!isDateTime) return constant(makeDay(date), Type::Date, name.position);
    if (!QTime::isValid(parts[3], parts[4], parts[5]))
      fail(name.position, QStringLiteral("No such time of day"));
    return constant(makeMoment(date, QTime(parts[3], parts[4], parts[5])), Type::DateTime, name.position);
  }

  const QVector<Token>& tokens_;
  const Schema& schema_;
  qsizetype index_ = 0;
  int nesting_ = 0;
  QVector<FieldRef> fields_;
};

}  // namespace

ParsedFormula parse(const QString& text, const Schema& schema) {
  // The token list is a temporary that lives until the end of this statement, long enough for the
  // parser's reference to it. The result holds its own tree and field list.
  return Parser(tokenize(text), schema).run();
}

}  // namespace rpe::formula
