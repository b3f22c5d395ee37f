#include "engine/formula/sql_writer.h"

namespace rpe::formula {

namespace {

using Sql = std::optional<QString>;

// The SQL is written so that a predicate is TRUE exactly when the formula's
// part is True; FALSE and NULL both stand for False. That holds through AND
// and OR; `not` is written as a CASE so that a NULL inside turns into True
// as it does row by row.
class SqlWriter {
 public:
  SqlWriter(SqlDialect dialect, const std::function<QString(const FieldRef&)>& column)
      : dialect_(dialect), column_(column) {}

  std::optional<SqlWhere> write(const Node& root) {
    Sql clause = predicate(root);
    if (!clause || unsendable_) return std::nullopt;
    return SqlWhere{*clause, values_, recheck_};
  }

 private:
  bool sqlite() const { return dialect_ == SqlDialect::SQLite; }
  bool postgres() const { return dialect_ == SqlDialect::PostgreSQL; }
  bool odbc() const { return dialect_ == SqlDialect::ODBC || dialect_ == SqlDialect::ODBCMySql; }
  // The type that calculates in double precision, as the engine does.
  QLatin1String doubleType() const {
    return QLatin1String(dialect_ == SqlDialect::ODBCMySql ? "DOUBLE" : "FLOAT");
  }

  Sql predicate(const Node& node) {
    switch (node.op) {
      case Op::Constant:
        return isTrue(node.constant) ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
      case Op::Field:
        return QStringLiteral("(%1 = %2)").arg(column_(node.field), bind(true, Type::Boolean));
      case Op::And:
      case Op::Or: {
        QStringList parts;
        if (!chain(node, node.op, parts)) return std::nullopt;
        return u'(' + parts.join(node.op == Op::And ? QStringLiteral(" AND ") : QStringLiteral(" OR ")) + u')';
      }
      case Op::Not: {
        ++negations_;
        const Sql a = predicate(node.operand(0));
        --negations_;
        if (!a) return std::nullopt;
        return QStringLiteral("(CASE WHEN %1 THEN 0 ELSE 1 END = 1)").arg(*a);
      }
      case Op::Equal:
      case Op::NotEqual:
      case Op::Less:
      case Op::LessEqual:
      case Op::Greater:
      case Op::GreaterEqual:
        return comparison(node);
      case Op::InList:
        return inList(node);
      case Op::InRange:
        return inRange(node);
      case Op::Like:
      case Op::StartsWith:
        return match(node);
      case Op::IsNull: {
        const Node& operand = node.operand(0);
        const Sql v = value(operand, operand.type);
        if (!v) return std::nullopt;
        return QStringLiteral("(%1 IS NULL)").arg(*v);
      }
      default:
        return std::nullopt;  // not Boolean
    }
  }

  // The operands of a run of `and` (or of `or`) side by side, so that a long
  // run does not nest in parentheses.
  bool chain(const Node& node, Op op, QStringList& parts) {
    for (const auto& operand : node.operands) {
      if (operand->op == op) {
        if (!chain(*operand, op, parts)) return false;
        continue;
      }
      const Sql p = predicate(*operand);
      if (!p) return false;
      parts << *p;
    }
    return true;
  }

  // Text comparisons must be case-sensitive and by code point. SQLite and
  // PostgreSQL are told so; over ODBC the data source's collation decides,
  // and it may ignore case, accents or trailing blanks. There only matches
  // that such a collation can widen but never narrow (=, in-lists, like,
  // startswith) are sent, outside any `not`, and the fetched rows are
  // checked again.
  bool textMatchAllowed(bool widenable) {
    if (!odbc()) return true;
    if (!widenable || negations_ > 0) return false;
    recheck_ = true;
    return true;
  }
  QString collated(const QString& sql, bool ordering) const {
    if (sqlite()) return sql + QStringLiteral(" COLLATE BINARY");
    if (postgres() && ordering) return sql + QStringLiteral(" COLLATE \"C\"");
    return sql;
  }

  // The operands of a comparison in SQL, and the conditions that must hold
  // besides it: that SQLite's date texts are in the documented forms.
  struct Compared {
    QStringList sides;
    QStringList checks;
    QString guarded(const QString& predicate) const {
      if (checks.isEmpty()) return predicate;
      return QStringLiteral("(%1 AND %2)").arg(predicate, checks.join(QStringLiteral(" AND ")));
    }
  };

  // The SQL of the first `count` operands, compared with each other: a date
  // against a date-time is compared as a date-time. nullopt if one does not
  // translate.
  std::optional<Compared> comparedValues(const Node& node, std::size_t count, bool ordering) {
    Type type = node.operand(0).type;
    bool anyDateTime = false;
    int rowValues = 0;
    for (std::size_t i = 0; i < count; ++i) {
      anyDateTime = anyDateTime || node.operand(i).type == Type::DateTime;
      rowValues += node.operand(i).op != Op::Constant;
    }
    if (isNumeric(type)) type = Type::Number;
    if (type == Type::Date && anyDateTime) type = Type::DateTime;
    // PostgreSQL compares an integer with a double as two doubles, rounding
    // integers past 2^53; between two values of the row it is not known
    // which of them is an integer.
    if (type == Type::Number && postgres() && rowValues > 1) return std::nullopt;
    const bool widenable = node.op == Op::Equal || node.op == Op::InList;
    if (type == Type::String && !textMatchAllowed(widenable)) return std::nullopt;
    Compared compared;
    for (std::size_t i = 0; i < count; ++i) {
      const Node& operand = node.operand(i);
      // A bare date column keeps its index; its form is checked beside it,
      // except in a list's elements, of which only one has to match.
      const bool element = node.op == Op::InList && i > 0;
      if (sqlite() && operand.op == Op::Field && isTemporal(operand.type) && !element) {
        compared.sides.append(fieldAs(operand, type));
        compared.checks.append(wellFormed(operand));
        continue;
      }
      const Sql v = value(operand, type);
      if (!v) return std::nullopt;
      compared.sides.append(i == 0 && type == Type::String ? collated(*v, ordering) : *v);
    }
    return compared;
  }

  Sql comparison(const Node& node) {
    static const char* const kOperators[] = {"=", "<>", "<", "<=", ">", ">="};
    const bool ordering = node.op != Op::Equal && node.op != Op::NotEqual;
    const auto c = comparedValues(node, 2, ordering);
    if (!c) return std::nullopt;
    const char* op = kOperators[int(node.op) - int(Op::Equal)];
    return c->guarded(QStringLiteral("(%1 %2 %3)").arg(c->sides.at(0), QLatin1String(op), c->sides.at(1)));
  }

  Sql inList(const Node& node) {
    if (node.operands.size() == 1) return QStringLiteral("1 = 0");
    const auto c = comparedValues(node, node.operands.size(), false);
    if (!c) return std::nullopt;
    return c->guarded(
        QStringLiteral("(%1 IN (%2))").arg(c->sides.first(), c->sides.sliced(1).join(QStringLiteral(", "))));
  }

  Sql inRange(const Node& node) {
    const auto c = comparedValues(node, 3, true);
    if (!c) return std::nullopt;
    return c->guarded(
        QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(c->sides.at(0), c->sides.at(1), c->sides.at(2)));
  }

  static bool isTemporal(Type type) { return type == Type::Date || type == Type::DateTime || type == Type::Time; }

  // A field's column, as the type `as` (a date may have to be a date-time).
  QString fieldAs(const Node& node, Type as) const {
    const QString column = column_(node.field);
    if (sqlite() && node.type == Type::Date && as == Type::DateTime)
      return QStringLiteral("datetime(%1)").arg(column);
    return column;
  }

  // Whether SQLite's text in a date, date-time or time column is in the
  // documented form and names a day and time that exist: then SQLite,
  // adding nothing to it, writes it out again unchanged. Its functions take
  // other forms too, and roll 2024-02-30 over to 2024-03-01 only when
  // something is added. Qt has no year 0.
  QString wellFormed(const Node& node) const {
    const QString column = column_(node.field);
    const char* function = node.type == Type::Date ? "date" : node.type == Type::DateTime ? "datetime" : "time";
    const QString same = QStringLiteral("%1(%2, '+0 days') = %2 COLLATE BINARY").arg(QLatin1String(function), column);
    if (node.type == Type::Time) return u'(' + same + u')';
    return QStringLiteral("(%1 AND NOT %2 GLOB '0000*')").arg(same, column);
  }

  Sql match(const Node& node) {
    const Node& pattern = node.operand(1);
    if (!textMatchAllowed(true)) return std::nullopt;
    const Sql text = value(node.operand(0), Type::String);
    if (!text) return std::nullopt;
    if (pattern.op != Op::Constant) return startsWithExpression(node, *text);
    const QString* p = std::get_if<QString>(&pattern.constant);
    const bool like = node.op == Op::Like;
    // SQLite's LIKE ignores case, its GLOB does not.
    if (sqlite()) {
      const QString glob = p ? globPattern(*p, like) : QString();
      return QStringLiteral("(%1 GLOB %2)").arg(*text, bindText(p, glob));
    }
    const QString likePattern = p ? likeSqlPattern(*p, like) : QString();
    return QStringLiteral("(%1 LIKE %2 ESCAPE '!')").arg(*text, bindText(p, likePattern));
  }

  // `a startswith b` for a prefix that depends on the row.
  Sql startsWithExpression(const Node& node, const QString& text) {
    if (node.op == Op::Like || odbc()) return std::nullopt;
    const Node& prefix = node.operand(1);
    const Sql forLength = value(prefix, Type::String);
    const Sql forCompare = forLength ? value(prefix, Type::String) : std::nullopt;
    if (!forCompare) return std::nullopt;
    return QStringLiteral("(%1 = %2)")
        .arg(collated(QStringLiteral("substr(%1, 1, length(%2))").arg(text, *forLength), false), *forCompare);
  }

  QString bindText(const QString* given, const QString& converted) {
    return bind(given ? Value(converted) : Value(), Type::String);
  }

  static QString globPattern(const QString& pattern, bool wildcards) {
    QString out;
    for (const QChar c : pattern) {
      if (c == u'[' || (!wildcards && (c == u'*' || c == u'?')))
        out += QStringLiteral("[%1]").arg(c);
      else
        out += c;
    }
    return wildcards ? out : out + u'*';
  }

  static QString likeSqlPattern(const QString& pattern, bool wildcards) {
    QString out;
    for (const QChar c : pattern) {
      if (c == u'%' || c == u'_' || c == u'!' || c == u'[')
        out += QStringLiteral("!%1").arg(c);
      else if (wildcards && c == u'*')
        out += u'%';
      else if (wildcards && c == u'?')
        out += u'_';
      else
        out += c;
    }
    return wildcards ? out : out + u'%';
  }

  // A value's SQL, as the type `as` (a date may have to be a date-time).
  Sql value(const Node& node, Type as) {
    switch (node.op) {
      case Op::Constant:
        return bind(node.constant, as);
      case Op::Field:
        if (isTemporal(node.type)) {
          // The driver reads a date its own way, which need not be how the
          // data source's SQL compares it: SQLite's driver reads texts that
          // SQLite compares as texts.
          if (odbc()) return std::nullopt;
          if (sqlite()) return QStringLiteral("(CASE WHEN %1 THEN %2 END)").arg(wellFormed(node), fieldAs(node, as));
        }
        return fieldAs(node, as);
      case Op::Negate: {
        // PostgreSQL fails on the negative of the lowest integer.
        if (postgres()) return std::nullopt;
        const Sql a = value(node.operand(0), node.type);
        if (!a) return std::nullopt;
        return QStringLiteral("(-%1)").arg(*a);
      }
      case Op::Add:
      case Op::Subtract:
      case Op::Multiply:
      case Op::Divide:
      case Op::Concat:
        return arithmetic(node);
      case Op::Trim:
      case Op::Length:
      case Op::Year:
      case Op::Month:
      case Op::Day:
        return function(node);
      case Op::UpperCase:
      case Op::LowerCase:
        // SQL case mapping is ASCII-only or locale-bound; Qt's is Unicode.
        return std::nullopt;
      default:
        return booleanValue(node);
    }
  }

  Sql arithmetic(const Node& node) {
    const Sql a = value(node.operand(0), node.operand(0).type);
    const Sql b = a ? value(node.operand(1), node.operand(1).type) : std::nullopt;
    if (!b) return std::nullopt;
    if (node.type == Type::String) {
      if (odbc()) return std::nullopt;  // no portable joining operator
      return QStringLiteral("(%1 || %2)").arg(*a, *b);
    }
    // Numbers are doubles row by row: the database computes in floating point
    // too, so that large integers round the same way in both.
    switch (node.op) {
      case Op::Add: return QStringLiteral("(CAST(%1 AS %3) + %2)").arg(*a, *b, doubleType());
      case Op::Subtract: return QStringLiteral("(CAST(%1 AS %3) - %2)").arg(*a, *b, doubleType());
      case Op::Multiply: return QStringLiteral("(CAST(%1 AS %3) * %2)").arg(*a, *b, doubleType());
      // Real division, and NULL rather than a failure for a zero divisor.
      case Op::Divide: return QStringLiteral("(CAST(%1 AS %3) / NULLIF(%2, 0))").arg(*a, *b, doubleType());
      default: return std::nullopt;
    }
  }

  Sql function(const Node& node) {
    if (odbc()) return std::nullopt;
    const Node& operand = node.operand(0);
    const Sql a = value(operand, operand.type);
    if (!a) return std::nullopt;
    switch (node.op) {
      case Op::Trim: return QStringLiteral("trim(%1)").arg(*a);
      case Op::Length: return (postgres() ? QStringLiteral("char_length(%1)") : QStringLiteral("length(%1)")).arg(*a);
      default: break;
    }
    const char* part = node.op == Op::Year ? "%Y" : node.op == Op::Month ? "%m" : "%d";
    if (sqlite()) return QStringLiteral("CAST(strftime('%1', %2) AS INTEGER)").arg(QLatin1String(part), *a);
    const char* field = node.op == Op::Year ? "YEAR" : node.op == Op::Month ? "MONTH" : "DAY";
    return QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS INTEGER)").arg(QLatin1String(field), *a);
  }

  // A condition used as a value (compared with another Boolean): never NULL.
  Sql booleanValue(const Node& node) {
    if (odbc()) return std::nullopt;  // not every data source has Boolean expressions
    const Sql p = predicate(node);
    if (!p) return std::nullopt;
    return (sqlite() ? QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END)")
                     : QStringLiteral("(CASE WHEN %1 THEN TRUE ELSE FALSE END)"))
        .arg(*p);
  }

  // A placeholder for `v` as the type `as`, with its value appended.
  QString bind(const Value& v, Type as) {
    // SQLite's LIKE, GLOB and length() end a text at U+0000 and PostgreSQL
    // refuses it: a formula with such a text is decided row by row.
    if (const QString* s = std::get_if<QString>(&v); s && s->contains(QChar(0))) unsendable_ = true;
    QString placeholder = QStringLiteral("?");
    if (postgres()) {
      // Bound as text and cast, so that no time zone shifts a value.
      if (as == Type::Date) placeholder = QStringLiteral("CAST(? AS DATE)");
      if (as == Type::DateTime) placeholder = QStringLiteral("CAST(? AS TIMESTAMP)");
      if (as == Type::Time) placeholder = QStringLiteral("CAST(? AS TIME)");
      if (isNumeric(as)) placeholder = postgresNumber(v);
    }
    values_.append(bound(v, as));
    return placeholder;
  }

  // Left to itself PostgreSQL casts a bound number to the column's type,
  // rounding 101.5 to 102 for an integer column and failing on 1e10. A
  // whole number is cast to BIGINT, which an integer column's index serves
  // and a double column takes exactly; any other to NUMERIC, which an
  // integer column takes exactly and a double column as the nearest double.
  // An integer that no double holds would be rounded against a double
  // column: such a formula is decided row by row.
  QString postgresNumber(const Value& v) {
    if (const qint64* i = std::get_if<qint64>(&v); i && !heldByDouble(*i)) unsendable_ = true;
    return integerOf(v) ? QStringLiteral("CAST(? AS BIGINT)") : QStringLiteral("CAST(? AS NUMERIC)");
  }

  static bool heldByDouble(qint64 i) { return integerOf(double(i)) == i; }

  QVariant bound(const Value& v, Type as) const {
    // SQLite keeps dates as text, PostgreSQL casts them, ODBC gets none.
    if (isNull(v)) return nullOf(as);
    if (const auto whole = integerOf(v)) return qlonglong(*whole);
    if (const double* d = std::get_if<double>(&v)) return *d;
    if (const bool* b = std::get_if<bool>(&v)) return sqlite() ? QVariant(int(*b)) : QVariant(*b);
    // Drivers bind a null QString as NULL; an empty text must stay a text.
    if (const QString* s = std::get_if<QString>(&v)) return s->isNull() ? QStringLiteral("") : *s;
    if (const CalendarDay* day = std::get_if<CalendarDay>(&v)) {
      if (as == Type::DateTime) return bound(atMidnight(*day), as);
      return dateText(*day);
    }
    if (const Moment* moment = std::get_if<Moment>(&v)) return dateTimeText(*moment);
    return timeText(std::get<ClockTime>(v));
  }

  // A NULL of the type the data source expects there.
  QVariant nullOf(Type as) const {
    switch (as) {
      case Type::Number:
      case Type::Currency: return QVariant(QMetaType::fromType<double>());
      case Type::Boolean: return QVariant(sqlite() ? QMetaType::fromType<int>() : QMetaType::fromType<bool>());
      case Type::String: return QVariant(QMetaType::fromType<QString>());
      case Type::Date:
      case Type::DateTime:
      case Type::Time: return QVariant(QMetaType::fromType<QString>());
    }
    return {};
  }

  const SqlDialect dialect_;
  const std::function<QString(const FieldRef&)>& column_;
  QVector<QVariant> values_;
  int negations_ = 0;
  bool recheck_ = false;
  bool unsendable_ = false;
};

// How deeply the SQL nests, as a database's parser has to stack it: each
// open parenthesis and each open CASE counts 3, for it and for what waits
// beside it (SQLite's parser takes 93 bare parentheses, but only 31 of
// "1 - (" and 23 of "(CASE WHEN "). Quoted names and texts are passed over.
int nesting(const QString& sql) {
  int parentheses = 0, cases = 0, deepest = 0;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    const QChar c = sql[i];
    if (c == u'\'' || c == u'"' || c == u'`' || c == u'[') {
      const QChar close = c == u'[' ? QChar(u']') : c;
      i = sql.indexOf(close, i + 1);
      if (i < 0) break;
    } else if (c == u'(') {
      ++parentheses;
    } else if (c == u')') {
      --parentheses;
    } else if (c.isLetter()) {
      const qsizetype start = i;
      while (i + 1 < sql.size() && (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'_')) ++i;
      const QStringView word = QStringView(sql).sliced(start, i - start + 1);
      if (word == QLatin1String("CASE")) ++cases;
      if (word == QLatin1String("END")) --cases;
    }
    deepest = std::max(deepest, 3 * (parentheses + cases));
  }
  return deepest;
}

std::optional<SqlWhere> writeWhole(const Node& root, SqlDialect dialect,
                                   const std::function<QString(const FieldRef&)>& column) {
  // Databases limit how deeply an expression may nest: SQLite's parser
  // stack holds about 100 entries (see nesting()), and its expressions may
  // be at most 1000 levels high. Past a safe part of that the rows are
  // checked row by row instead.
  constexpr int kMaxTreeDepth = 300;
  constexpr int kMaxNesting = 80;
  if (root.depth > kMaxTreeDepth) return std::nullopt;
  std::optional<SqlWhere> where = SqlWriter(dialect, column).write(root);
  if (where && nesting(where->clause) > kMaxNesting) return std::nullopt;
  return where;
}

void CollectConjuncts(const Node& node, std::vector<const Node*>& conjuncts) {
  if (node.op != Op::And) {
    conjuncts.push_back(&node);
    return;
  }
  for (const auto& operand : node.operands) CollectConjuncts(*operand, conjuncts);
}

}  // namespace

std::optional<SqlWhere> writeSql(const Node& root, SqlDialect dialect,
                                 const std::function<QString(const FieldRef&)>& column) {
  if (std::optional<SqlWhere> whole = writeWhole(root, dialect, column)) return whole;
  if (root.op != Op::And) return std::nullopt;
  // A row the whole selects passes each part of the conjunction, so the
  // parts that translate let the database narrow the rows (with its
  // indexes), and the whole formula decides each row that comes back.
  std::vector<const Node*> conjuncts;
  CollectConjuncts(root, conjuncts);
  QStringList clauses;
  SqlWhere partial{QString(), {}, true, true};
  for (const Node* conjunct : conjuncts) {
    std::optional<SqlWhere> where = writeWhole(*conjunct, dialect, column);
    if (!where) continue;
    clauses << u'(' + where->clause + u')';
    partial.values += where->values;
  }
  if (clauses.isEmpty()) return std::nullopt;
  partial.clause = clauses.join(QStringLiteral(" AND "));
  return partial;
}

}  // namespace rpe::formula
