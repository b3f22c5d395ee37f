/*
 * Copies a text and replaces its parameter references in one pass, so braces inside an inserted
 * value are not looked up again.
 */
#include "engine/report/parameter_text.h"

#include <QRegularExpression>

namespace rpe {

QString SubstituteParameters(const QString& text, const std::function<std::optional<QString>(const QString&)>& value) {
  static const QRegularExpression reference(QStringLiteral("\\{\\?([^{}]*)\\}"));
  if (!text.contains(u"{?")) return text;
  QString result;
  qsizetype done = 0;
  for (auto it = reference.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    const auto replacement = value(match.captured(1));
    // Leaving done where it is copies the unknown reference with the next stretch: with only y
    // known, as 5, "{?x}-{?y}" gives "{?x}-5".
    if (!replacement) continue;
    result += QStringView(text).mid(done, match.capturedStart() - done);
    result += *replacement;
    done = match.capturedEnd();
  }
  result += QStringView(text).mid(done);
  return result;
}

}  // namespace rpe
