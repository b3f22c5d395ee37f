/*
 * Cuts a formula text into tokens from left to right in a single pass. The first character of a
 * token decides which reader takes over, and each reader leaves the shared index just behind what
 * it consumed. Literals and references are checked and converted here, so the parser receives
 * finished numbers, dates and field names. An error leaves through fail, which throws, so a token
 * list that is returned is complete and ends with an End token.
 */
#include "engine/formula/lexer.h"

#include <cmath>

namespace rpe::formula {

namespace {

// Only ASCII digits count; QChar's own test would also accept the digits of other scripts.
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool isWordStart(QChar c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}
bool isWordPart(QChar c) { return isWordStart(c) || isDigit(c); }

class Lexer {
 public:
  explicit Lexer(const QString& text) : text_(text) {}

  QVector<Token> run() {
    QVector<Token> tokens;
    for (;;) {
      while (i_ < text_.size() && text_[i_].isSpace()) ++i_;
      Token token;
      token.position = int(i_) + 1;
      if (i_ >= text_.size()) {
        // A fresh token is of kind End, and its position is one past the last character, where
        // messages about a formula that stops too early point.
        tokens.append(token);
        return tokens;
      }
      read(token);
      tokens.append(std::move(token));
    }
  }

 private:
  // Gives a null character past the end, so the readers can look ahead without testing the length;
  // it equals no digit, sign or quote.
  QChar at(qsizetype i) const { return i < text_.size() ? text_[i] : QChar(); }

  // Consumes at least one character or throws, which is what lets the loop in run come to an end.
  // A minus is not part of a number: -5 becomes a symbol and a number.
  void read(Token& token) {
    const QChar c = text_[i_];
    if (isDigit(c)) return readNumber(token);
    if (c == u'"' || c == u'\'') return readString(token);
    if (c == u'{') return readReference(token);
    if (c == u'#') return readDate(token);
    if (isWordStart(c)) {
      const qsizetype start = i_;
      while (i_ < text_.size() && isWordPart(text_[i_])) ++i_;
      token.kind = TokenKind::Word;
      token.text = text_.sliced(start, i_ - start);
      return;
    }
    // Tried before the single characters, or <= would come out as < followed by =.
    static const QString twoCharacterSymbols[] = {"<>", "<=", ">="};
    for (const QString& symbol : twoCharacterSymbols) {
      if (QStringView(text_).sliced(i_).startsWith(symbol)) {
        token.kind = TokenKind::Symbol;
        token.text = symbol;
        i_ += 2;
        return;
      }
    }
    if (QStringLiteral("=<>+-*/&()[],").contains(c)) {
      token.kind = TokenKind::Symbol;
      token.text = c;
      ++i_;
      return;
    }
    if (c == u'.') fail(token.position, QStringLiteral("Misplaced full stop"));
    if (c == u'}') fail(token.position, QStringLiteral("Closing brace without an opening one"));
    fail(token.position, c.isPrint() ? QStringLiteral("Invalid character %1").arg(c)
                                     : QStringLiteral("Invalid character U+%1")
                                           .arg(c.unicode(), 4, 16, QChar(u'0'))
                                           .toUpper());
  }

  void readNumber(Token& token) {
    const qsizetype start = i_;
    while (isDigit(at(i_))) ++i_;
    bool whole = true;
    if (at(i_) == u'.') {
      if (!isDigit(at(i_ + 1))) fail(int(i_) + 1, QStringLiteral("Misplaced full stop"));
      whole = false;
      ++i_;
      while (isDigit(at(i_))) ++i_;
    }
    if (at(i_) == u'e' || at(i_) == u'E') {
      const qsizetype sign = (at(i_ + 1) == u'+' || at(i_ + 1) == u'-') ? 1 : 0;
      // Without digits behind it the e is left unread: 12e gives the number 12 and then the word
      // e.
      if (isDigit(at(i_ + 1 + sign))) {
        whole = false;
        i_ += 1 + sign;
        while (isDigit(at(i_))) ++i_;
      }
    }
    token.kind = TokenKind::Number;
    const QStringView digits = QStringView(text_).sliced(start, i_ - start);
    token.number = digits.toDouble();
    // 1e999 overflows to infinity and is refused here.
    if (!std::isfinite(token.number)) fail(token.position, QStringLiteral("Number too large"));
    token.whole = whole;
    bool fits = false;
    // The exact integer is kept beside the double, which cannot hold every qint64.
    // 9223372036854775808 is whole but does not fit, so only its double remains.
    const qint64 integer = whole ? digits.toLongLong(&fits) : 0;
    if (fits) token.integer = integer;
  }

  void readString(Token& token) {
    const QChar quote = text_[i_++];
    QString content;
    for (;;) {
      if (i_ >= text_.size()) fail(token.position, QStringLiteral("Unterminated string"));
      const QChar c = text_[i_++];
      if (c == quote) {
        // A doubled quote stands for one quote in the content: 'it''s' gives it's. The other kind
        // of quote needs no doubling.
        if (at(i_) != quote) break;
        ++i_;
      }
      content.append(c);
    }
    token.kind = TokenKind::String;
    token.text = content;
  }

  void readReference(Token& token) {
    // The first closing brace ends the reference, so a name cannot contain one.
    const qsizetype close = text_.indexOf(u'}', i_);
    if (close < 0) fail(token.position, QStringLiteral("Unterminated field reference"));
    const QString inside = text_.sliced(i_ + 1, close - i_ - 1);
    i_ = close + 1;
    if (inside.startsWith(u'?')) {
      token.kind = TokenKind::Parameter;
      token.text = inside.sliced(1);
      if (token.text.isEmpty()) fail(token.position, QStringLiteral("Parameter name missing"));
      if (token.text.contains(u'.'))
        fail(token.position, QStringLiteral("Full stop in a parameter name"));
      return;
    }
    const qsizetype dot = inside.indexOf(u'.');
    // Covers a missing point (-1), an empty table name (0) and an empty field name. In
    // Orders.Total the point is at 6, giving Orders and Total.
    if (dot <= 0 || dot == inside.size() - 1)
      fail(token.position, QStringLiteral("Field reference without table and field name"));
    if (inside.indexOf(u'.', dot + 1) >= 0)
      fail(token.position, QStringLiteral("More than one full stop in a field reference"));
    token.kind = TokenKind::Field;
    token.field = {inside.first(dot), inside.sliced(dot + 1)};
  }

  void readDate(Token& token) {
    const qsizetype close = text_.indexOf(u'#', i_ + 1);
    if (close < 0) fail(token.position, QStringLiteral("Unterminated date literal"));
    const QStringView inside = QStringView(text_).sliced(i_ + 1, close - i_ - 1);
    i_ = close + 1;
    token.kind = TokenKind::DateLiteral;
    // The three forms are tried in turn, and the first that parses also fixes the literal's type.
    if (auto day = parseDate(inside)) {
      token.date = *day;
      token.dateType = Type::Date;
    } else if (auto moment = parseDateTime(inside)) {
      token.date = *moment;
      token.dateType = Type::DateTime;
    } else if (auto time = parseTime(inside)) {
      token.date = *time;
      token.dateType = Type::Time;
    } else {
      fail(token.position,
           QStringLiteral("Invalid date literal, write #YYYY-MM-DD#, #YYYY-MM-DD HH:MM:SS# or #HH:MM:SS#"));
    }
  }

  const QString& text_;
  qsizetype i_ = 0;
};

}  // namespace

QVector<Token> tokenize(const QString& text) { return Lexer(text).run(); }

// Words and symbols may be copied because neither can hold a full stop: words are letters, digits
// and underscores, and a point is no symbol.
QString describe(const Token& token) {
  switch (token.kind) {
    case TokenKind::End: return QStringLiteral("end of formula");
    case TokenKind::Number: return QStringLiteral("number");
    case TokenKind::String: return QStringLiteral("string");
    case TokenKind::Field: return QStringLiteral("field reference");
    case TokenKind::Parameter: return QStringLiteral("parameter reference");
    case TokenKind::DateLiteral: return QStringLiteral("date literal");
    case TokenKind::Word:
    case TokenKind::Symbol: return token.text;
  }
  return {};
}

void fail(int position, const QString& what) {
  // Joined rather than .arg()ed: `what` may hold a name with "%1" in it.
  throw CompileError{position, what + QStringLiteral(" at character ") + QString::number(position)};
}

}  // namespace rpe::formula
