#include "component/value_text.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "forms/exceptions.h"

namespace component::detail {
namespace {

// Zeroes the whole record, so that fields the type does not use compare equal in SameValue and the
// text is already terminated.
RpeValueInfo EmptyValue(TRpParamFieldType type) {
  RpeValueInfo value{};
  value.structSize = sizeof(RpeValueInfo);
  value.valueType = static_cast<int16_t>(type);
  return value;
}

// Fixed point with two decimals; independent of the C locale, which the GUI
// library sets from the environment.
std::string FixedTwo(double number) {
  // Large enough for any double: the largest has 309 digits before the point, and sign, point and
  // two decimals bring it to 313.
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed, 2);
  return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

std::string DateText(const RpeValueInfo& v) {
  return std::to_string(v.year) + "," + std::to_string(v.month) + "," + std::to_string(v.day);
}

// Parts get no leading zeros: five past nine is "9:5:0", which ReadTime accepts again.
std::string TimeText(const RpeValueInfo& v) {
  return std::to_string(v.hour) + ":" + std::to_string(v.minute) + ":" + std::to_string(v.second);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars refuses a number too small for a double as well as one too
// large; the small one is a valid text and reads as (signed) zero.
std::optional<double> Underflowed(const std::string& normal) {
  // Created once and kept for the life of the process; it makes strtod_l read "." as the decimal
  // point whatever locale is set.
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
  const double number = strtod_l(normal.c_str(), nullptr, classic);
  // Infinity means the number was too large: "1e400" is refused here, while "1e-400" comes back as
  // 0.
  if (std::isinf(number)) return std::nullopt;
  return number;
}

// Blanks, a sign, digits with an optional "." and digits, an optional
// exponent, then the end; "." alone is 0. "," or a trailing blank is refused.
std::optional<double> ReadNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // Collects the number in a form from_chars accepts, without "+" and with digits on both sides of
  // the point. For example, " +.5E+3" becomes "0.5e3" and reads as 500.
  std::string normal;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') normal += '-';
    ++i;
  }
  const size_t intStart = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  std::string_view intDigits = text.substr(intStart, i - intStart);
  std::string_view fracDigits;
  bool point = false;
  if (i < text.size() && text[i] == '.') {
    point = true;
    const size_t fracStart = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    fracDigits = text.substr(fracStart, i - fracStart);
  }
  // An empty text, blanks alone or a lone sign end here.
  if (intDigits.empty() && !point) return std::nullopt;
  normal += intDigits.empty() ? "0" : std::string(intDigits);
  normal += ".";
  normal += fracDigits.empty() ? "0" : std::string(fracDigits);
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    normal += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
      if (text[i] == '-') normal += '-';
      ++i;
    }
    const size_t expStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // An exponent needs at least one digit, so "5e" and "5e-" are refused.
    if (i == expStart) return std::nullopt;
    normal += text.substr(expStart, i - expStart);
  }
  if (i != text.size()) return std::nullopt;
  double number = 0;
  const auto result = std::from_chars(normal.data(), normal.data() + normal.size(), number);
  if (result.ec == std::errc::result_out_of_range) return Underflowed(normal);
  if (result.ec != std::errc() || result.ptr != normal.data() + normal.size()) return std::nullopt;
  return number;
}

// The rest of a date or time text, taken field by field.
class FieldReader {
 public:
  explicit FieldReader(std::string_view text) : rest_(text) {}

  // The field up to `separator`; the whole rest when the rest is blank or
  // holds no separator.
  std::string_view Take(char separator) {
    // The separator is dropped: taking up to "," from "1998,7,15" gives "1998" and leaves "7,15".
    // Once the rest is used up, further calls give empty fields, which ReadPart refuses.
    const size_t at = rest_.find(separator);
    if (rest_.find_first_not_of(' ') == std::string_view::npos || at == std::string_view::npos) {
      std::string_view field = rest_;
      rest_ = {};
      return field;
    }
    std::string_view field = rest_.substr(0, at);
    rest_.remove_prefix(at + 1);
    return field;
  }
  std::string_view TakeChars(size_t count) {
    // substr stops at the end of the text, so asking for more characters than are left is allowed;
    // the prefix removed is the size actually taken.
    std::string_view taken = rest_.substr(0, count);
    rest_.remove_prefix(taken.size());
    return taken;
  }
  std::string_view TakeAll() { return TakeChars(rest_.size()); }
  // The cast keeps bytes above 127, as in UTF-8 text, from counting as negative and being skipped
  // as control characters.
  void SkipBlanksAndControls() {
    while (!rest_.empty() && static_cast<unsigned char>(rest_.front()) <= ' ') rest_.remove_prefix(1);
  }

 private:
  std::string_view rest_;
};

// A part of a date or time: the framework's integer conversion, and within
// the 16 bits that the engine keeps for it.
bool ReadPart(std::string_view field, int16_t& part) {
  if (field.empty()) return false;
  try {
    const int number = forms::StrToInt(std::string(field));
    // Checked before narrowing, since the cast would turn 40000 into a negative number. The part
    // is written only when the field is accepted.
    if (number < INT16_MIN || number > INT16_MAX) return false;
    part = static_cast<int16_t>(number);
    return true;
  } catch (const forms::EConvertError&) {
    return false;
  }
}

bool ReadDate(FieldReader& reader, RpeValueInfo& value) {
  // From "1998,7,15 10:30:00" this takes "1998", "7" and "15" and leaves "10:30:00" in the reader
  // for ReadTime.
  const std::string_view year = reader.Take(',');
  const std::string_view month = reader.Take(',');
  std::string_view day = reader.Take(' ');
  // A blank right after the second comma: the day is the next two characters.
  if (day.empty()) day = reader.TakeChars(2);
  return ReadPart(year, value.year) && ReadPart(month, value.month) && ReadPart(day, value.day);
}

bool ReadTime(FieldReader& reader, RpeValueInfo& value) {
  const std::string_view hour = reader.Take(':');
  const std::string_view minute = reader.Take(':');
  // Ends the seconds at a fraction: "10:30:15.250" gives 15 and the "250" stays unread. "10:30"
  // has no seconds field and is refused.
  std::string_view second = reader.Take('.');
  if (second.empty()) second = reader.TakeAll();
  return ReadPart(hour, value.hour) && ReadPart(minute, value.minute) && ReadPart(second, value.second);
}

// The date that stands for "no date". Its year is below 1, so ValueText writes it back as "1,1,1"
// and the text survives a round trip.
void SetEmptyDate(RpeValueInfo& value) {
  value.year = -4713;
  value.month = 1;
  value.day = 1;
}

}  // namespace

std::string ValueText(const RpeValueInfo& value, TRpParamFieldType type) {
  switch (type) {
    case pfNumber:
    case pfCurrency:
      return FixedTwo(value.number);
    case pfBoolean:
      return value.boolean ? "True" : "False";
    case pfDate:
      return value.year < 1 ? "1,1,1" : DateText(value);
    case pfDateTime:
      // Below year 1 the time is not looked at either; the whole value becomes the fixed text that
      // ReadValueText recognises.
      return value.year < 1 ? "1,1,1 1:1:1" : DateText(value) + " " + TimeText(value);
    case pfTime:
      return TimeText(value);
    case pfString:
      break;
  }
  // strnlen keeps the read inside the field even when the text fills it without a terminating
  // zero.
  return std::string(value.text, strnlen(value.text, sizeof value.text));
}

std::optional<RpeValueInfo> ReadValueText(const std::string& text, TRpParamFieldType type) {
  RpeValueInfo value = EmptyValue(type);
  switch (type) {
    case pfNumber:
    case pfCurrency: {
      const std::optional<double> number = ReadNumber(text);
      if (!number) return std::nullopt;
      value.number = *number;
      return value;
    }
    case pfBoolean: {
      // Blanks and control characters at the ends do not count.
      const auto first =
          std::find_if(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
      // Only the first character that counts decides: "Yes", "true" and "1" are true, and anything
      // else, an empty text included, is false. No boolean text is refused.
      value.boolean = first != text.end() && std::strchr("1TtYy", *first) != nullptr;
      return value;
    }
    case pfDate: {
      // Compared before parsing, which would otherwise store a real date in year 1.
      if (text == "1,1,1") {
        SetEmptyDate(value);
        return value;
      }
      FieldReader reader(text);
      if (!ReadDate(reader, value)) return std::nullopt;
      return value;
    }
    case pfDateTime: {
      if (text == "1,1,1 1:1:1") {
        SetEmptyDate(value);
        return value;
      }
      FieldReader reader(text);
      if (!ReadDate(reader, value)) return std::nullopt;
      // ReadDate consumed just one blank after the day; further ones are dropped before the hour
      // is read.
      reader.SkipBlanksAndControls();
      if (!ReadTime(reader, value)) return std::nullopt;
      return value;
    }
    case pfTime: {
      FieldReader reader(text);
      if (!ReadTime(reader, value)) return std::nullopt;
      return value;
    }
    case pfString:
      break;
  }
  // The engine's text holds 255 bytes; a longer one is refused, never cut.
  if (text.size() >= sizeof value.text) return std::nullopt;
  // No terminator is copied: the check above leaves at least one byte free, and EmptyValue has
  // zeroed it.
  std::memcpy(value.text, text.data(), text.size());
  return value;
}

OwnError RefusedValueError(TRpParamFieldType type) {
  switch (type) {
    case pfNumber:
      return OwnError::InvalidNumberValue;
    case pfCurrency:
      return OwnError::InvalidCurrencyValue;
    case pfBoolean:
      return OwnError::InvalidBooleanValue;
    case pfDate:
      return OwnError::InvalidDateValue;
    case pfDateTime:
      return OwnError::InvalidDateTimeValue;
    case pfTime:
      return OwnError::InvalidTimeValue;
    case pfString:
      break;
  }
  return OwnError::InvalidStringValue;
}

// Compares all value fields whatever the type, and the texts up to their first zero byte. Numbers
// must match exactly: 1.234 is written as "1.23", and the record read back from that text is not
// the same value.
bool SameValue(const RpeValueInfo& a, const RpeValueInfo& b) {
  return a.valueType == b.valueType && a.number == b.number && a.boolean == b.boolean && a.year == b.year &&
         a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second && strncmp(a.text, b.text, sizeof a.text) == 0;
}

}  // namespace component::detail
