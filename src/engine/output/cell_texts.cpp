#include "engine/output/cell_texts.h"

namespace rpe {

QStringList CellTexts::toStrings() const {
  QStringList strings;
  strings.reserve(size());
  for (qsizetype i = 0; i < size(); ++i) strings << QString::fromUtf8(at(i));
  return strings;
}

}  // namespace rpe
