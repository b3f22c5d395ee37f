/*
 * Recovers text from report HTML by matching tags with regular expressions instead of parsing the
 * document. ReadMainTable walks the tags once, counts table nesting, cuts each finished cell out
 * of the source and passes it to HtmlDecoded. Decoding and the check in IsEscapedText share one
 * pattern, so both agree on what has the form of a reference.
 */
#include "mainroad/html_table.h"

#include <QRegularExpression>

namespace {

const QRegularExpression& Reference() {
  static const QRegularExpression reference(QStringLiteral("&(#[0-9]+|#[xX][0-9a-fA-F]+|[A-Za-z]+);"));
  return reference;
}

QString ReferencedText(const QString& body) {
  if (body.startsWith(u'#')) {
    bool ok = false;
    const bool hex = body.size() > 1 && (body[1] == u'x' || body[1] == u'X');
    const char32_t code = body.mid(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
    // A number too large for 32 bits fails here and yields the null string, which HtmlDecoded
    // takes as unknown. For "#x41" the digits start at index 2 and base 16 gives 65, "A".
    return ok ? QString::fromUcs4(&code, 1) : QString();
  }
  static const QHash<QString, QString> named{{"lt", "<"},   {"gt", ">"},     {"amp", "&"},
                                             {"quot", "\""}, {"apos", "'"}, {"nbsp", QString(QChar(0xA0))}};
  return named.value(body);
}

}  // namespace

QString HtmlDecoded(const QString& text) {
  QString decoded;
  qsizetype done = 0;
  for (auto it = Reference().globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    const QString replacement = ReferencedText(match.captured(1));
    if (replacement.isEmpty()) continue;  // unknown: left as written
    // In "a &lt; b" the match spans 2 to 6: "a " and "<" are appended and done becomes 6. Inserted
    // text is not scanned again, so "&amp;lt;" ends as "&lt;".
    decoded += text.mid(done, match.capturedStart() - done) + replacement;
    done = match.capturedEnd();
  }
  return decoded + text.mid(done);
}

bool IsEscapedText(const QString& raw) {
  if (raw.contains(u'<') || raw.contains(u'"')) return false;
  // A failed match reports start -1, so a bare "&" ends the check. Only the form counts: "&foo;"
  // passes.
  for (qsizetype at = raw.indexOf(u'&'); at >= 0; at = raw.indexOf(u'&', at + 1))
    if (Reference().match(raw, at, QRegularExpression::NormalMatch,
                          QRegularExpression::AnchorAtOffsetMatchOption)
            .capturedStart() != at)
      return false;
  return true;
}

QString HtmlTitle(const QString& html, QString* raw) {
  static const QRegularExpression title(QStringLiteral("<TITLE>(.*?)</TITLE>"),
                                        QRegularExpression::CaseInsensitiveOption |
                                            QRegularExpression::DotMatchesEverythingOption);
  const QString text = title.match(html).captured(1);
  if (raw) *raw = text;
  return HtmlDecoded(text);
}

HtmlTable ReadMainTable(const QString& html) {
  static const QRegularExpression tag(QStringLiteral("<(/?)([A-Za-z][A-Za-z0-9]*)[^>]*>"));
  HtmlTable table;
  int depth = 0;
  bool inCell = false, cellNested = false, rowNested = false, headingRow = true;
  qsizetype cellStart = 0;
  QStringList cells, raw;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const auto match = it.next();
    const QString name = match.captured(2).toUpper();
    const bool closing = !match.captured(1).isEmpty();
    if (name == u"TABLE") {
      // Must be tested before depth rises: a table opening at depth 1 inside a cell is nested.
      if (!closing && depth == 1 && inCell) cellNested = true;
      depth += closing ? -1 : 1;
      if (depth == 0) break;  // the end of the first top-level table
      continue;
    }
    if (depth != 1) continue;
    if (name == u"TR" && !closing) {
      cells.clear();
      raw.clear();
      rowNested = false;
      headingRow = true;
    } else if ((name == u"TD" || name == u"TH") && !closing) {
      inCell = true;
      cellNested = false;
      // A single TD makes the row a data row.
      headingRow = headingRow && name == u"TH";
      cellStart = match.capturedEnd();
    } else if ((name == u"TD" || name == u"TH") && closing && inCell) {
      inCell = false;
      rowNested = rowNested || cellNested;
      const QString text = html.mid(cellStart, match.capturedStart() - cellStart);
      raw << text;
      cells << HtmlDecoded(text);
    } else if (name == u"TR" && closing && !rowNested) {
      // Once headings are set, later rows made of TH alone count as data.
      if (headingRow && table.headings.isEmpty()) {
        table.headings = cells;
      } else {
        table.rows << cells;
        table.rawCells << raw;
      }
    }
  }
  return table;
}
