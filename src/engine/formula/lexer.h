#pragma once
// Splits a formula text into tokens.
#include "engine/formula/value.h"

#include <QVector>

namespace rpe::formula {

enum class TokenKind { End, Number, String, Field, Parameter, DateLiteral, Word, Symbol };

struct Token {
  TokenKind kind = TokenKind::End;
  int position = 1;  // 1-based
  QString text;      // a word or symbol as written, a string's content, a parameter's name
  double number = 0;
  bool whole = false;  // a number written without decimals or exponent
  std::optional<qint64> integer;  // such a number, when it fits
  FieldRef field;
  Value date;  // a #...# literal
  Type dateType = Type::Date;
};

// The tokens, ending with one of kind End; throws CompileError.
QVector<Token> tokenize(const QString& text);

// How a message names a token; never copies text that may hold a full stop.
QString describe(const Token& token);

// Throws a CompileError whose message is `what` followed by the position.
[[noreturn]] void fail(int position, const QString& what);

}  // namespace rpe::formula
