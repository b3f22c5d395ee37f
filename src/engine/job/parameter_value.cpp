/*
 * Parameter values are converted with RpeValueInfo as the middle form: bytes are first unpacked
 * into a record and then read as a QVariant, and writing goes the other way. The checks on dates,
 * times, numbers and text length therefore sit in the reading of the record and serve both
 * sources. One table pairs the interface's type numbers with the engine's types for both
 * directions.
 */
#include "engine/job/parameter_value.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "engine/report/engine_error.h"

namespace rpe {
namespace {

// The empty date as the interface carries it; no other date before year 1 is read.
struct DateParts {
  int year = -4713, month = 1, day = 1;
  bool isEmpty() const { return year == -4713 && month == 1 && day == 1; }
};
struct TimeParts {
  int hour = 0, minute = 0, second = 0;
};

QString Pad(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// The empty date becomes a null QDate. The year needs its own test because QDate accepts years
// before 1; 2023-02-29 fails through isValid.
QDate CheckedDate(const DateParts& p) {
  if (p.isEmpty()) return QDate();
  const QDate date(p.year, p.month, p.day);
  if (p.year < 1 || !date.isValid())
    Fail(RPE_ERR_BAD_PARAMETER,
         QStringLiteral("Date %1-%2-%3 is not in the calendar").arg(p.year).arg(Pad(p.month), Pad(p.day)));
  return date;
}

QTime CheckedTime(const TimeParts& p) {
  const QTime time(p.hour, p.minute, p.second);
  if (!time.isValid())
    Fail(RPE_ERR_BAD_PARAMETER, QStringLiteral("Time %1:%2:%3 is not a time of day")
                                    .arg(Pad(p.hour), Pad(p.minute), Pad(p.second)));
  return time;
}

// A null date turns into the default parts, which CheckedDate reads back as null, so an empty date
// survives the round trip.
DateParts PartsOf(const QDate& date) {
  if (!date.isValid()) return DateParts{};
  return DateParts{date.year(), date.month(), date.day()};
}

// A null time becomes 0:00:00, which reads back as midnight, not as null.
TimeParts PartsOf(const QTime& time) {
  if (!time.isValid()) return TimeParts{};
  return TimeParts{time.hour(), time.minute(), time.second()};
}

// Refuses NaN and both infinities.
double CheckedNumber(double number) {
  if (!std::isfinite(number)) Fail(RPE_ERR_BAD_PARAMETER, QStringLiteral("Parameter value is not a finite number"));
  return number;
}

void SetDate(RpeValueInfo& info, const DateParts& d) {
  info.year = int16_t(d.year);
  info.month = int16_t(d.month);
  info.day = int16_t(d.day);
}

void SetTime(RpeValueInfo& info, const TimeParts& t) {
  info.hour = int16_t(t.hour);
  info.minute = int16_t(t.minute);
  info.second = int16_t(t.second);
}

// 16-bit numbers from byte 0 on.
void PutNumbers(unsigned char* bytes, std::initializer_list<int16_t> numbers) {
  for (int16_t n : numbers) {
    // Copied bytewise, as the target need not be aligned for 16-bit access; the numbers keep the
    // machine's byte order.
    std::memcpy(bytes, &n, sizeof n);
    bytes += sizeof n;
  }
}

// The index counts numbers, not bytes: index 3 reads bytes 6 and 7, the hour of a date-time.
int GetNumber(const unsigned char* bytes, int index) {
  int16_t n = 0;
  std::memcpy(&n, bytes + index * int(sizeof n), sizeof n);
  return n;
}

}  // namespace

namespace {

// The interface's type numbers, and the engine's types they stand for.
constexpr std::pair<int16_t, ValueType> kPfTypes[] = {
    {RPE_PF_NUMBER, ValueType::Number},     {RPE_PF_CURRENCY, ValueType::Currency},
    {RPE_PF_BOOLEAN, ValueType::Boolean},   {RPE_PF_DATE, ValueType::Date},
    {RPE_PF_STRING, ValueType::String},     {RPE_PF_DATETIME, ValueType::DateTime},
    {RPE_PF_TIME, ValueType::Time},
};

}  // namespace

int16_t PfTypeOf(ValueType type) {
  for (const auto& [pf, valueType] : kPfTypes)
    if (valueType == type) return pf;
  // A type without an entry in the table is passed on as a string.
  return RPE_PF_STRING;
}

ValueType ValueTypeOfPf(int16_t pfType) {
  for (const auto& [pf, valueType] : kPfTypes)
    if (pf == pfType) return valueType;
  Fail(RPE_ERR_BAD_PARAMETER, QStringLiteral("Parameter value type %1 is not known").arg(pfType));
}

// The record's own valueType decides which of its members are read; the others are ignored.
QVariant ValueFromInfo(const RpeValueInfo& info) {
  switch (ValueTypeOfPf(info.valueType)) {
    case ValueType::Number:
    case ValueType::Currency:
      return CheckedNumber(info.number);
    case ValueType::Boolean:
      return info.boolean != 0;
    case ValueType::Date:
      return CheckedDate({info.year, info.month, info.day});
    case ValueType::DateTime: {
      const QDate date = CheckedDate({info.year, info.month, info.day});
      // Checked even when the date is empty, so an hour of 24 fails there too.
      const QTime time = CheckedTime({info.hour, info.minute, info.second});
      // An empty date makes the whole value null, and its time is dropped.
      return date.isValid() ? MakeDateTime(date, time) : QDateTime();
    }
    case ValueType::Time:
      return CheckedTime({info.hour, info.minute, info.second});
    case ValueType::String: {
      // No zero byte within the field means the text has no end, so 255 bytes is the longest that
      // passes.
      if (::strnlen(info.text, sizeof info.text) == sizeof info.text)
        Fail(RPE_ERR_BAD_PARAMETER, QStringLiteral("Parameter text is longer than 255 bytes"));
      return QString::fromUtf8(info.text);
    }
  }
  return QVariant();
}

// The given type, not the variant's own, selects the conversion. Members that the type does not
// use stay zero from the initialisation.
RpeValueInfo InfoFromValue(const QVariant& value, ValueType type) {
  RpeValueInfo info{};
  info.structSize = sizeof info;
  info.valueType = PfTypeOf(type);
  switch (type) {
    case ValueType::Number:
    case ValueType::Currency:
      info.number = value.toDouble();
      break;
    case ValueType::Boolean:
      info.boolean = value.toBool() ? 1 : 0;
      break;
    case ValueType::Date:
      SetDate(info, PartsOf(value.toDate()));
      break;
    case ValueType::DateTime: {
      const QDateTime dateTime = value.toDateTime();
      SetDate(info, PartsOf(dateTime.date()));
      SetTime(info, PartsOf(dateTime.time()));
      break;
    }
    case ValueType::Time:
      SetTime(info, PartsOf(value.toTime()));
      break;
    case ValueType::String:
      CopyText(value.toString(), info.text, sizeof info.text);
      break;
  }
  return info;
}

// The bytes carry no type of their own, so the caller must pass the one they were written with.
// For a string, the full size of info.text must be readable, whatever the length of the text.
QVariant DecodeValue(const unsigned char* bytes, ValueType type) {
  RpeValueInfo info{};
  info.structSize = sizeof info;
  info.valueType = PfTypeOf(type);
  switch (type) {
    case ValueType::Number:
    case ValueType::Currency:
      std::memcpy(&info.number, bytes, sizeof info.number);
      break;
    case ValueType::Boolean:
      // Any nonzero byte counts as true, though EncodeValue writes only 1.
      info.boolean = bytes[0] != 0;
      break;
    case ValueType::Date:
      SetDate(info, {GetNumber(bytes, 0), GetNumber(bytes, 1), GetNumber(bytes, 2)});
      break;
    case ValueType::DateTime:
      SetDate(info, {GetNumber(bytes, 0), GetNumber(bytes, 1), GetNumber(bytes, 2)});
      SetTime(info, {GetNumber(bytes, 3), GetNumber(bytes, 4), GetNumber(bytes, 5)});
      break;
    case ValueType::Time:
      SetTime(info, {GetNumber(bytes, 0), GetNumber(bytes, 1), GetNumber(bytes, 2)});
      break;
    case ValueType::String:
      // Copied whole, with or without a zero byte; ValueFromInfo then refuses a text that has
      // none.
      std::memcpy(info.text, bytes, sizeof info.text);
      break;
  }
  return ValueFromInfo(info);
}

void EncodeValue(const QVariant& value, ValueType type, unsigned char* bytes) {
  // The buffer must hold RPE_PF_VALUE_BYTES. It is cleared first because most cases fill only its
  // beginning: a date takes 6 bytes, a date-time 12.
  std::memset(bytes, 0, RPE_PF_VALUE_BYTES);
  const RpeValueInfo info = InfoFromValue(value, type);
  switch (type) {
    case ValueType::Number:
    case ValueType::Currency:
      std::memcpy(bytes, &info.number, sizeof info.number);
      break;
    case ValueType::Boolean:
      bytes[0] = info.boolean ? 1 : 0;
      break;
    case ValueType::Date:
      PutNumbers(bytes, {info.year, info.month, info.day});
      break;
    case ValueType::DateTime:
      PutNumbers(bytes, {info.year, info.month, info.day, info.hour, info.minute, info.second});
      break;
    case ValueType::Time:
      PutNumbers(bytes, {info.hour, info.minute, info.second});
      break;
    case ValueType::String:
      std::memcpy(bytes, info.text, sizeof info.text);
      break;
  }
}

// The size must be at least 1, for the zero byte. With size 4 and "ab€", five bytes in UTF-8, the
// cut starts at 3, inside the euro sign, and steps back to 2, leaving "ab".
void CopyText(const QString& text, char* field, size_t size) {
  QByteArray utf8 = text.toUtf8();
  // Equality counts as too long, since a text that fills the field leaves no room for the zero
  // byte.
  if (size_t(utf8.size()) >= size) {
    qsizetype cut = qsizetype(size) - 1;
    while (cut > 0 && (uchar(utf8.at(cut)) & 0xC0) == 0x80) --cut;  // not inside a character
    utf8.truncate(cut);
  }
  // Clearing the whole field supplies the closing zero and removes what an earlier, longer text
  // left behind.
  std::memset(field, 0, size);
  std::memcpy(field, utf8.constData(), size_t(utf8.size()));
}

QString FieldText(const char* field, size_t size) {
  // The search for the zero byte stops at the field's end, so a field without one is taken in
  // full.
  return QString::fromUtf8(field, qsizetype(::strnlen(field, size)));
}

}  // namespace rpe
