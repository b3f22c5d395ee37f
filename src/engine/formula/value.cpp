#include "engine/formula/value.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>

namespace rpe::formula {

namespace {

constexpr qint64 kMsecsPerDay = 24LL * 60 * 60 * 1000;
constexpr double kTwoTo63 = 9223372036854775808.0;  // just past the largest qint64

// C++ division truncates toward zero, so a negative count with a remainder needs one less to land
// on the day before. floorDiv(-1, kMsecsPerDay) is 0 - 1 = -1, which leaves a time of day of
// 86399999 ms instead of a negative one.
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The number in text[from, from + count), all digits, or -1.
int digits(QStringView text, qsizetype from, qsizetype count) {
  int n = 0;
  for (qsizetype i = from; i < from + count; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') return -1;
    n = n * 10 + (c - u'0');
  }
  return n;
}

std::optional<QTime> readTime(QStringView text) {
  // The length test comes first, so the fixed positions read below exist. "24:00:00" fails in
  // QTime::isValid, and "01:02:03.004" already fails by its length.
  if (text.size() != 8 || text[2] != u':' || text[5] != u':') return std::nullopt;
  const int h = digits(text, 0, 2), m = digits(text, 3, 2), s = digits(text, 6, 2);
  if (h < 0 || m < 0 || s < 0 || !QTime::isValid(h, m, s)) return std::nullopt;
  return QTime(h, m, s);
}

std::optional<QDate> readDate(QStringView text) {
  if (text.size() != 10 || text[4] != u'-' || text[7] != u'-') return std::nullopt;
  const int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
  if (y < 0 || m < 0 || d < 0 || !QDate::isValid(y, m, d)) return std::nullopt;
  return QDate(y, m, d);
}

Value numberFrom(const QVariant& value) {
  if (const auto whole = wholeNumberOf(value)) return *whole;
  bool ok = false;
  const double d = value.typeId() == QMetaType::QString ? value.toString().toDouble(&ok) : value.toDouble(&ok);
  return ok ? Value(d) : Value();
}

// An integer against a double, without rounding either.
std::partial_ordering compareExactly(qint64 i, double d) {
  if (std::isnan(d)) return std::partial_ordering::unordered;
  if (d >= kTwoTo63) return std::partial_ordering::less;
  if (d < -kTwoTo63) return std::partial_ordering::greater;
  const double whole = std::trunc(d);
  const qint64 w = qint64(whole);
  if (i != w) return i <=> w;
  return 0.0 <=> d - whole;
}

}  // namespace

bool isNumeric(Type type) { return type == Type::Number || type == Type::Currency; }

std::optional<qint64> wholeNumberOf(const QVariant& value) {
  switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return value.toLongLong();
    case QMetaType::ULongLong: {  // PostgreSQL's driver gives BIGINTs from 0 up so
      const qulonglong whole = value.toULongLong();
      if (whole > qulonglong(std::numeric_limits<qint64>::max())) return std::nullopt;
      return qint64(whole);
    }
    case QMetaType::QString: {
      bool ok = false;
      const qint64 whole = value.toString().toLongLong(&ok);
      return ok ? std::optional<qint64>(whole) : std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

std::optional<qint64> integerOf(const Value& number) {
  if (const qint64* i = std::get_if<qint64>(&number)) return *i;
  const double* d = std::get_if<double>(&number);
  if (d && std::trunc(*d) == *d && *d >= -kTwoTo63 && *d < kTwoTo63) return qint64(*d);
  return std::nullopt;
}

double toDouble(const Value& number) {
  if (const qint64* i = std::get_if<qint64>(&number)) return double(*i);
  if (const double* d = std::get_if<double>(&number)) return *d;
  return 0;
}

QString typeName(Type type) {
  switch (type) {
    case Type::Number: return QStringLiteral("Number");
    case Type::Currency: return QStringLiteral("Currency");
    case Type::Boolean: return QStringLiteral("Boolean");
    case Type::Date: return QStringLiteral("Date");
    case Type::DateTime: return QStringLiteral("DateTime");
    case Type::Time: return QStringLiteral("Time");
    case Type::String: return QStringLiteral("String");
  }
  return {};
}

std::optional<CalendarDay> parseDate(QStringView text) {
  const auto date = readDate(text);
  if (!date) return std::nullopt;
  return makeDay(*date);
}

std::optional<Moment> parseDateTime(QStringView text) {
  if (text.size() != 19 || text[10] != u' ') return std::nullopt;
  const auto date = readDate(text.first(10));
  const auto time = readTime(text.sliced(11));
  if (!date || !time) return std::nullopt;
  return makeMoment(*date, *time);
}

std::optional<ClockTime> parseTime(QStringView text) {
  const auto time = readTime(text);
  if (!time) return std::nullopt;
  return makeTime(*time);
}

QString dateText(CalendarDay day) { return toQDate(day).toString(QStringLiteral("yyyy-MM-dd")); }

QString timeText(ClockTime time) {
  // 3723004 ms gives "01:02:03.004" and 3723000 gives "01:02:03"; only the second form is one that
  // parseTime reads back.
  return toQTime(time).toString(time.msecs % 1000 ? QStringLiteral("HH:mm:ss.zzz")
                                                  : QStringLiteral("HH:mm:ss"));
}

QString dateTimeText(Moment moment) {
  return toQDate(moment).toString(QStringLiteral("yyyy-MM-dd ")) +
         timeText(makeTime(toQTime(moment)));
}

CalendarDay makeDay(const QDate& date) { return {date.toJulianDay()}; }
Moment makeMoment(const QDate& date, const QTime& time) {
  // Needs a valid date: the Julian day of a null QDate is a huge negative number that would
  // overflow the product. fromVariant and parseDateTime rule that out beforehand.
  return {date.toJulianDay() * kMsecsPerDay + time.msecsSinceStartOfDay()};
}
ClockTime makeTime(const QTime& time) { return {time.msecsSinceStartOfDay()}; }
QDate toQDate(CalendarDay day) { return QDate::fromJulianDay(day.julianDay); }
QDate toQDate(Moment moment) { return QDate::fromJulianDay(floorDiv(moment.msecs, kMsecsPerDay)); }
QTime toQTime(Moment moment) {
  return QTime::fromMSecsSinceStartOfDay(
      int(moment.msecs - floorDiv(moment.msecs, kMsecsPerDay) * kMsecsPerDay));
}
QTime toQTime(ClockTime time) { return QTime::fromMSecsSinceStartOfDay(time.msecs); }
Moment atMidnight(CalendarDay day) { return {day.julianDay * kMsecsPerDay}; }

// The empty date (a null QDate, QDateTime or QTime) counts as NULL.
Value fromVariant(const QVariant& value, Type type) {
  if (value.isNull() || !value.isValid()) return {};
  const int id = value.typeId();
  // Tested ahead of the switch because it holds for whatever type is asked: a null date read as
  // String would otherwise become an empty text, and one read as Date would reach makeDay.
  if ((id == QMetaType::QDate && !value.toDate().isValid()) ||
      (id == QMetaType::QDateTime && !value.toDateTime().isValid()) ||
      (id == QMetaType::QTime && !value.toTime().isValid()))
    return {};
  switch (type) {
    case Type::Number:
    case Type::Currency:
      return numberFrom(value);
    case Type::Boolean:
      return value.toBool();
    case Type::String:
      return value.toString();
    case Type::Date:
      if (id == QMetaType::QDate) return makeDay(value.toDate());
      if (id == QMetaType::QDateTime) return makeDay(value.toDateTime().date());
      if (id == QMetaType::QString) {
        if (auto day = parseDate(value.toString())) return *day;
      }
      return {};
    case Type::DateTime:
      if (id == QMetaType::QDateTime) {
        const QDateTime dt = value.toDateTime();
        return makeMoment(dt.date(), dt.time());
      }
      if (id == QMetaType::QDate) return atMidnight(makeDay(value.toDate()));
      if (id == QMetaType::QString) {
        // A text needs the full date-time form: "2024-05-01" is NULL here, although a QDate of
        // that day becomes its midnight.
        if (auto moment = parseDateTime(value.toString())) return *moment;
      }
      return {};
    case Type::Time:
      if (id == QMetaType::QTime) return makeTime(value.toTime());
      if (id == QMetaType::QDateTime) return makeTime(value.toDateTime().time());
      if (id == QMetaType::QString) {
        if (auto time = parseTime(value.toString())) return *time;
      }
      return {};
  }
  return {};
}

std::partial_ordering compareValues(const Value& a, const Value& b) {
  if (const auto* i = std::get_if<qint64>(&a); i && std::holds_alternative<double>(b))
    return compareExactly(*i, std::get<double>(b));
  if (const auto* i = std::get_if<qint64>(&b); i && std::holds_alternative<double>(a))
    return 0 <=> compareExactly(*i, std::get<double>(a));
  if (const auto* day = std::get_if<CalendarDay>(&a); day && std::holds_alternative<Moment>(b))
    return atMidnight(*day) <=> std::get<Moment>(b);
  if (const auto* day = std::get_if<CalendarDay>(&b); day && std::holds_alternative<Moment>(a))
    return std::get<Moment>(a) <=> atMidnight(*day);
  if (a.index() != b.index()) return std::partial_ordering::unordered;
  return std::visit(
      [&b](const auto& x) -> std::partial_ordering {
        using T = std::decay_t<decltype(x)>;
        const T& y = std::get<T>(b);
        if constexpr (std::is_same_v<T, std::monostate>) {
          return std::partial_ordering::unordered;
        } else if constexpr (std::is_same_v<T, QString>) {
          return compareCodePoints(x, y) <=> 0;
        } else {
          return x <=> y;
        }
      },
      a);
}

int compareCodePoints(QStringView a, QStringView b) {
  // UTF-16 units order like code points except that surrogates must sort
  // after the rest of the basic plane.
  const auto fix = [](char16_t c) -> int {
    // Moves 0xE000..0xFFFF down to 0xD800..0xF7FF and surrogates up to 0xF800..0xFFFF. U+FF5E
    // becomes 0xF75E and the lead unit 0xD83D of U+1F600 becomes 0xF83D, so U+FF5E sorts first
    // although its raw unit is larger.
    if (c >= 0xE000) return c - 0x800;
    if (c >= 0xD800) return c + 0x2000;
    return c;
  };
  const qsizetype n = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x != y) return fix(x) < fix(y) ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

qsizetype codePointLength(QStringView text) {
  qsizetype n = text.size();
  // A well-formed pair takes one off and is stepped over; a lone surrogate counts as one. "A"
  // followed by U+1F600 has three units and length 2.
  for (qsizetype i = 0; i + 1 < text.size(); ++i)
    if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) --n, ++i;
  return n;
}

bool matchesWildcards(QStringView text, QStringView pattern) {
  const auto width = [&text](qsizetype i) -> qsizetype {
    return i + 1 < text.size() && text[i].isHighSurrogate() && text[i + 1].isLowSurrogate() ? 2 : 1;
  };
  // Greedy with a return to the last "*": linear for patterns without it.
  qsizetype t = 0, p = 0, starP = -1, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == u'*') {
      starP = p++;
      starT = t;
    } else if (p < pattern.size() && pattern[p] == u'?') {
      ++p;
      t += width(t);
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (starP >= 0) {
      // Lets the last star swallow one more character and retries what follows it. With "aab"
      // against "*ab", the second "a" fails against "b", starT moves to 1, and "ab" then matches.
      // Stepping by width keeps a surrogate pair whole.
      p = starP + 1;
      starT += width(starT);
      t = starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  // Only trailing stars can match an empty rest, so an empty pattern matches only an empty text.
  return p == pattern.size();
}

QString trimBlanks(const QString& text) {
  qsizetype from = 0, to = text.size();
  while (from < to && text[from] == u' ') ++from;
  while (to > from && text[to - 1] == u' ') --to;
  return text.sliced(from, to - from);
}

}  // namespace rpe::formula
