/*
 * Converts single values of a report by their ValueType: from JSON, from database results, and
 * into text for display. The JSON side is strict and answers nullopt for a value of the wrong
 * kind, so that the caller can report it; the database side never fails and turns what it cannot
 * read into an empty QVariant. Both build date-times through MakeDateTime, which gives them all
 * the same time zone.
 */
#include "engine/report/typed_value.h"

#include "engine/formula/value.h"

#include <array>
#include <cmath>
#include <utility>

namespace rpe {
namespace {

constexpr std::array<std::pair<const char*, ValueType>, 7> kTypeNames{{
    {"number", ValueType::Number},
    {"currency", ValueType::Currency},
    {"boolean", ValueType::Boolean},
    {"date", ValueType::Date},
    {"datetime", ValueType::DateTime},
    {"time", ValueType::Time},
    {"string", ValueType::String},
}};

QDate DateFromText(const QString& text) { return QDate::fromString(text, Qt::ISODate); }

QDateTime DateTimeFromText(QString text) {
  // A date takes positions 0 to 9, so a blank at 10 parts date and time: "2024-03-05 14:30"
  // becomes "2024-03-05T14:30".
  if (text.size() > 10 && text.at(10) == u' ') text[10] = u'T';
  const QDateTime read = QDateTime::fromString(text, Qt::ISODate);
  // Keeps the clock reading and drops any offset: 14:30+02:00 stays 14:30 and is not shifted to
  // 12:30.
  return read.isValid() ? MakeDateTime(read.date(), read.time()) : QDateTime();
}

QTime TimeFromText(const QString& text) { return QTime::fromString(text, Qt::ISODate); }

// Ignores case and outer blanks. Any other text gives nullopt, which ValueFromDatabase turns into
// an empty value.
std::optional<bool> BooleanFromText(const QString& text) {
  const QString t = text.trimmed().toLower();
  if (t == u"1" || t == u"t" || t == u"true" || t == u"y" || t == u"yes") return true;
  if (t == u"0" || t == u"f" || t == u"false" || t == u"n" || t == u"no") return false;
  return std::nullopt;
}

QDate StrictDate(const QString& text) {
  const auto day = formula::parseDate(text);
  return day ? formula::toQDate(*day) : QDate();
}

QDateTime StrictDateTime(const QString& text) {
  const auto moment = formula::parseDateTime(text);
  return moment ? MakeDateTime(formula::toQDate(*moment), formula::toQTime(*moment)) : QDateTime();
}

QTime StrictTime(const QString& text) {
  const auto time = formula::parseTime(text);
  return time ? formula::toQTime(*time) : QTime();
}

QVariant ValidOrNull(bool ok, QVariant value) { return ok ? value : QVariant(); }

// Whole numbers, the usual content of number fields, skip the slow digit
// search of the general conversion; the text is the same.
QString NumberText(double number) {
  // Below 1e15 a whole number has at most 15 digits, just what the general form prints in full;
  // 1e15 itself would come out there as "1e+15". The bound also keeps infinity away from the cast.
  // Negative zero is left out because the cast would lose its sign.
  if (number == std::trunc(number) && std::abs(number) < 1e15 && !(number == 0 && std::signbit(number)))
    return QString::number(qint64(number));
  return QString::number(number, 'g', 15);
}

// YYYY-MM-DD written directly: QDate::toString runs a printf-style
// formatter for every date, a large share of a long report's time.
QString IsoDate(const QDate& date) {
  int year = 0, month = 0, day = 0;
  date.getDate(&year, &month, &day);
  // An invalid date yields year 0 and goes this way too. Past this line the year has at most four
  // digits, so it fits the template.
  if (year < 1 || year > 9999) return date.toString(Qt::ISODate);
  char text[] = "0000-00-00";
  // Fills the year from its last digit: 2024 writes 4, 2, 0, 2 into positions 3 down to 0. The
  // hyphens at 4 and 7 are never touched.
  for (int i = 3; i >= 0; --i, year /= 10) text[i] = char('0' + year % 10);
  text[5] = char('0' + month / 10);
  text[6] = char('0' + month % 10);
  text[8] = char('0' + day / 10);
  text[9] = char('0' + day % 10);
  return QString::fromLatin1(text, 10);
}

}  // namespace

std::optional<ValueType> ValueTypeFromName(const QString& name) {
  for (const auto& [text, type] : kTypeNames)
    if (name == QLatin1String(text)) return type;
  return std::nullopt;
}

QString ValueTypeNames() {
  QStringList names;
  for (const auto& entry : kTypeNames) names << QLatin1String(entry.first);
  return names.join(u", ");
}

// UTC has no daylight-saving jumps, so each valid date and time is kept exactly as given.
QDateTime MakeDateTime(const QDate& date, const QTime& time) {
  return QDateTime(date, time, Qt::UTC);
}

// Nullopt means the value is refused; a filled optional with an invalid QVariant means an allowed
// null. Kinds are not converted: the text "5" is no number.
std::optional<QVariant> ValueFromJson(const QJsonValue& json, ValueType type, bool allowNull) {
  if (json.isNull()) return allowNull ? std::optional<QVariant>(QVariant()) : std::nullopt;
  switch (type) {
    case ValueType::Number:
    case ValueType::Currency:
      if (json.isDouble() && std::isfinite(json.toDouble())) return QVariant(json.toDouble());
      return std::nullopt;
    case ValueType::Boolean:
      if (json.isBool()) return QVariant(json.toBool());
      return std::nullopt;
    case ValueType::String:
      if (json.isString()) return QVariant(json.toString());
      return std::nullopt;
    default:
      break;
  }
  if (!json.isString()) return std::nullopt;
  const QString text = json.toString();
  switch (type) {
    case ValueType::Date: {
      // Empty text is an empty date even where null is not allowed, and the same goes for
      // date-times. An empty time is refused.
      if (text.isEmpty()) return QVariant(QDate());
      const QDate date = DateFromText(text);
      return date.isValid() ? std::optional<QVariant>(date) : std::nullopt;
    }
    case ValueType::DateTime: {
      if (text.isEmpty()) return QVariant(QDateTime());
      const QDateTime dateTime = DateTimeFromText(text);
      if (!dateTime.isValid()) return std::nullopt;
      // The file's values are shown and sent in whole seconds: a fraction
      // kept would make a value unequal to the one it shows.
      const QTime time = dateTime.time();
      return QVariant(MakeDateTime(dateTime.date(), QTime(time.hour(), time.minute(), time.second())));
    }
    // Only Time gets here; the first switch has returned for the types that are not written as
    // date or time text.
    default: {
      const QTime time = TimeFromText(text);
      return time.isValid() ? std::optional<QVariant>(time) : std::nullopt;
    }
  }
}

QVariant ValueFromDatabase(const QVariant& raw, ValueType type) {
  if (!raw.isValid() || raw.isNull()) return QVariant();
  const int id = raw.typeId();
  switch (type) {
    case ValueType::Number:
    case ValueType::Currency: {
      // Whole numbers stay integers, exact past 2^53.
      if (const auto whole = formula::wholeNumberOf(raw)) return qlonglong(*whole);
      bool ok = false;
      const double number = raw.toDouble(&ok);
      return ValidOrNull(ok && std::isfinite(number), number);
    }
    case ValueType::Boolean: {
      if (id == QMetaType::Bool) return raw.toBool();
      // Texts must be one of the known words, while numbers count as true unless zero: the number
      // 2 is true, the text "2" is empty.
      if (id == QMetaType::QString || id == QMetaType::QByteArray) {
        const auto value = BooleanFromText(raw.toString());
        return value ? QVariant(*value) : QVariant();
      }
      bool ok = false;
      const double number = raw.toDouble(&ok);
      return ValidOrNull(ok, number != 0);
    }
    // Texts (SQLite's dates) only in the documented forms; any other is
    // empty, as the database is told when it selects.
    case ValueType::Date: {
      // A date-time from the database gives its date part, and its time part for a Time field
      // below.
      const QDate date = id == QMetaType::QDate       ? raw.toDate()
                         : id == QMetaType::QDateTime ? raw.toDateTime().date()
                                                      : StrictDate(raw.toString());
      return ValidOrNull(date.isValid(), date);
    }
    case ValueType::DateTime: {
      if (id == QMetaType::QDateTime) {
        const QDateTime read = raw.toDateTime();
        return ValidOrNull(read.isValid(), MakeDateTime(read.date(), read.time()));
      }
      // A bare date becomes midnight of that day.
      if (id == QMetaType::QDate) return MakeDateTime(raw.toDate(), QTime(0, 0));
      const QDateTime dateTime = StrictDateTime(raw.toString());
      return ValidOrNull(dateTime.isValid(), dateTime);
    }
    case ValueType::Time: {
      const QTime time = id == QMetaType::QTime       ? raw.toTime()
                         : id == QMetaType::QDateTime ? raw.toDateTime().time()
                                                      : StrictTime(raw.toString());
      return ValidOrNull(time.isValid(), time);
    }
    case ValueType::String:
      return raw.toString();
  }
  return QVariant();
}

// Empty values become empty text, so a missing number is not shown as 0. Currency always has two
// decimals: 1234.5 gives "1234.50".
QString FormatValue(const QVariant& value, ValueType type) {
  if (!value.isValid() || value.isNull()) return QString();
  switch (type) {
    case ValueType::Number:
      return NumberText(value.toDouble());
    case ValueType::Currency:
      return QString::number(value.toDouble(), 'f', 2);
    case ValueType::Boolean:
      return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ValueType::Date:
      return IsoDate(value.toDate());
    case ValueType::DateTime:
      return value.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss");
    case ValueType::Time:
      return value.toTime().toString(u"HH:mm:ss");
    case ValueType::String:
      return value.toString();
  }
  return QString();
}

}  // namespace rpe
