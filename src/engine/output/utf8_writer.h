#pragma once
// UTF-16 written as UTF-8 in one pass, without a string between: the bytes
// of QString::toUtf8 (a surrogate without its partner as '?').
#include <QChar>
#include <QStringView>

namespace rpe {

// Writes `text` from `to` on and returns the end; at most three bytes a unit
// plus what `special` writes. `special(unit, to)` may write a unit below
// U+00A0 its own way and return the end, or return nullptr to leave it.
template <class Special>
char* WriteUtf8(QStringView text, char* to, Special special) {
  const char16_t* from = text.utf16();
  const char16_t* const end = from + text.size();
  while (from < end) {
    const char32_t unit = *from++;
    if (unit < 0xA0) {
      if (char* written = special(unit, to)) {
        to = written;
        continue;
      }
    }
    if (unit < 0x80) {
      *to++ = char(unit);
    } else if (unit < 0x800) {
      *to++ = char(0xC0 | (unit >> 6));
      *to++ = char(0x80 | (unit & 0x3F));
    } else if (QChar::isHighSurrogate(unit) && from < end && QChar::isLowSurrogate(*from)) {
      const char32_t code = QChar::surrogateToUcs4(char16_t(unit), *from++);
      *to++ = char(0xF0 | (code >> 18));
      *to++ = char(0x80 | ((code >> 12) & 0x3F));
      *to++ = char(0x80 | ((code >> 6) & 0x3F));
      *to++ = char(0x80 | (code & 0x3F));
    } else if (QChar::isSurrogate(unit)) {
      *to++ = '?';
    } else {
      *to++ = char(0xE0 | (unit >> 12));
      *to++ = char(0x80 | ((unit >> 6) & 0x3F));
      *to++ = char(0x80 | (unit & 0x3F));
    }
  }
  return to;
}

}  // namespace rpe
