// A record's cells from UTF-16 are the bytes QString::toUtf8 gives, for
// every UTF-16 unit alone and in pairs, surrogates without partners too.
#include <gtest/gtest.h>

#include "engine/output/cell_texts.h"

namespace {

TEST(CellTexts, TextFromUtf16IsQtsUtf8) {
  QStringList texts;
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) texts << QString(QChar(char16_t(unit)));
  texts << QStringLiteral(u"\U0001F600") << QStringLiteral(u"a\U0010FFFFb") << QString(QChar(0xDC00)) + QChar(0xD800)
        << QStringLiteral("Ärger & <Söhne>") << QString();
  rpe::CellTexts cells;
  for (const QString& text : texts) cells.append(QStringView(text));
  ASSERT_EQ(cells.size(), texts.size());
  for (qsizetype i = 0; i < texts.size(); ++i)
    ASSERT_EQ(cells.at(i).toByteArray().toHex(), texts[i].toUtf8().toHex()) << "text " << i;
}

}  // namespace
