#include "engine/output/cell_texts.h"

namespace rpe {

void CellTexts::append(QStringView text) {
  const qsizetype start = bytes_.size();
  bytes_.resize(start + text.size() * 3);
  char* to = bytes_.data() + start;
  const char16_t* from = text.utf16();
  const char16_t* const end = from + text.size();
  while (from < end) {
    const char32_t unit = *from++;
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
  bytes_.truncate(to - bytes_.constData());
  close();
}

QStringList CellTexts::toStrings() const {
  QStringList strings;
  strings.reserve(size());
  for (qsizetype i = 0; i < size(); ++i) strings << QString::fromUtf8(at(i));
  return strings;
}

}  // namespace rpe
