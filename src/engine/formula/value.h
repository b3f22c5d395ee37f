#pragma once
// The values a formula works with while it is evaluated, and how database
// values, texts and bindings convert to and from them.
#include "engine/formula/formula.h"

#include <QStringView>
#include <compare>
#include <variant>

namespace rpe::formula {

// Dates and times as plain counts, so that comparing them never involves a
// time zone or a daylight-saving gap.
struct CalendarDay {
  qint64 julianDay;
  auto operator<=>(const CalendarDay&) const = default;
};
struct Moment {
  qint64 msecs;  // julian day * msecs per day + msecs since midnight
  auto operator<=>(const Moment&) const = default;
};
struct ClockTime {
  int msecs;  // since midnight
  auto operator<=>(const ClockTime&) const = default;
};

// std::monostate is NULL. A Number is a qint64 when it is read or written
// as a whole number, so that integers past 2^53 keep every digit; otherwise,
// and as the result of any calculation, a double.
using Value = std::variant<std::monostate, double, qint64, bool, QString, CalendarDay, Moment, ClockTime>;

inline bool isNull(const Value& value) { return std::holds_alternative<std::monostate>(value); }
inline bool isTrue(const Value& value) {
  const bool* b = std::get_if<bool>(&value);
  return b && *b;
}

bool isNumeric(Type type);
// A Number that is whole and in the range of qint64, as one.
std::optional<qint64> integerOf(const Value& number);
// A Number as a double, rounded if need be; 0 for anything else.
double toDouble(const Value& number);
QString typeName(Type type);

// A whole number as a driver gives it: of an integer type, or a text of one.
std::optional<qint64> wholeNumberOf(const QVariant& value);

// A database or parameter value read as the declared type; what does not
// read as that type (text in another form, say) is NULL.
Value fromVariant(const QVariant& value, Type type);

// The strict text forms "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" and "HH:MM:SS".
std::optional<CalendarDay> parseDate(QStringView text);
std::optional<Moment> parseDateTime(QStringView text);
std::optional<ClockTime> parseTime(QStringView text);
QString dateText(CalendarDay day);
QString dateTimeText(Moment moment);
QString timeText(ClockTime time);

CalendarDay makeDay(const QDate& date);
Moment makeMoment(const QDate& date, const QTime& time);
ClockTime makeTime(const QTime& time);
QDate toQDate(CalendarDay day);
QDate toQDate(Moment moment);
QTime toQTime(Moment moment);
QTime toQTime(ClockTime time);
Moment atMidnight(CalendarDay day);

// Orders two non-NULL values of comparable types (a date counts as its
// midnight against a date-time); strings by code point, case-sensitive;
// numbers by their exact values, a qint64 against a double included.
std::partial_ordering compareValues(const Value& a, const Value& b);

int compareCodePoints(QStringView a, QStringView b);
qsizetype codePointLength(QStringView text);
// "*" matches any run of characters, "?" exactly one; case-sensitive.
bool matchesWildcards(QStringView text, QStringView pattern);
// Without leading and trailing blanks (U+0020 only, as SQL's TRIM).
QString trimBlanks(const QString& text);

}  // namespace rpe::formula
