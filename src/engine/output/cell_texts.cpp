#include "engine/output/cell_texts.h"

#include "engine/output/utf8_writer.h"

namespace rpe {

void CellTexts::append(QStringView text) {
  const qsizetype start = bytes_.size();
  bytes_.resize(start + text.size() * 3);
  char* const end = WriteUtf8(text, bytes_.data() + start, [](char32_t, char*) -> char* { return nullptr; });
  bytes_.truncate(end - bytes_.constData());
  close();
}

QStringList CellTexts::toStrings() const {
  QStringList strings;
  strings.reserve(size());
  for (qsizetype i = 0; i < size(); ++i) strings << QString::fromUtf8(at(i));
  return strings;
}

}  // namespace rpe
