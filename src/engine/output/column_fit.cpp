#include "engine/output/column_fit.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace rpe {

namespace {

// Kerning may make a text a little wider than its advances add up to.
constexpr qreal kKerningAllowance = 1.01;

// Whether `line` is written only in characters whose advances add up to
// its width: Latin, Greek and Cyrillic letters without combining marks.
bool AddsUp(const QString& line) {
  return std::all_of(line.cbegin(), line.cend(), [](QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x20 && u < 0x300) || (u >= 0x370 && u < 0x483) || (u >= 0x48a && u < 0x530);
  });
}

// Widens `extent` to hold `line`, whose pieces `width(from, to)` measures:
// its width, and the widest piece between two places where it may break, at
// white space and where the line-breaking rules allow (after a hyphen,
// between the characters of scripts written without spaces). Only a line
// wider than the widest word so far is looked into, as its pieces are no wider.
template <typename Width>
void WidenBy(ColumnExtent& extent, const QString& line, const Width& width) {
  const qreal whole = width(0, line.size());
  extent.line = std::max(extent.line, whole);
  if (whole <= extent.word) return;
  QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
  for (qsizetype start = 0, end = breaks.toNextBoundary(); end > 0;
       start = end, end = breaks.toNextBoundary()) {
    qsizetype last = end;  // the white space a piece ends with takes no room
    while (last > start && line[last - 1].isSpace()) --last;
    if (last > start) extent.word = std::max(extent.word, width(start, last));
  }
}

// Settles columns at their line width, the narrowest first, while the
// columns left can still have their widest words in what remains of `left`;
// the others stay at -1.
QList<qreal> SettleWholeLines(const QList<ColumnExtent>& extents, qreal& left) {
  QList<qsizetype> order(extents.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](qsizetype a, qsizetype b) { return extents[a].line < extents[b].line; });
  qreal openWords = 0;
  for (const ColumnExtent& extent : extents) openWords += extent.word;
  QList<qreal> widths(extents.size(), -1);
  for (qsizetype i : order) {
    const ColumnExtent& extent = extents[i];
    if (extent.line + openWords - extent.word > left) break;
    widths[i] = extent.line;
    left -= extent.line;
    openWords -= extent.word;
  }
  return widths;
}

// Settles the columns whose `wanted` width fits a fair share of what is
// left, taking it from `left`; the others stay at -1.
QList<qreal> SettleNarrow(const QList<qreal>& wanted, qreal& left) {
  QList<qreal> widths(wanted.size(), -1);
  qsizetype open = wanted.size();
  for (bool settled = true; settled && open > 0;) {
    settled = false;
    const qreal share = left / open;
    for (qsizetype i = 0; i < wanted.size(); ++i) {
      if (widths[i] < 0 && wanted[i] <= share) {
        widths[i] = wanted[i];
        left -= wanted[i];
        --open;
        settled = true;
      }
    }
  }
  return widths;
}

// Gives the columns not settled (-1) their widest word, and what is left
// beyond that in proportion to how much wider their lines are.
void ShareByNeed(QList<qreal>& widths, const QList<ColumnExtent>& extents, qreal left) {
  qreal words = 0, lacking = 0;
  for (qsizetype i = 0; i < widths.size(); ++i) {
    if (widths[i] >= 0) continue;
    words += extents[i].word;
    lacking += extents[i].line - extents[i].word;
  }
  const qreal spare = std::max(left - words, 0.0);
  for (qsizetype i = 0; i < widths.size(); ++i) {
    if (widths[i] >= 0) continue;
    const qreal need = extents[i].line - extents[i].word;
    widths[i] = std::min(extents[i].line, extents[i].word + (lacking > 0 ? spare * need / lacking : 0));
  }
}

qreal OpenWords(const QList<qreal>& widths, const QList<ColumnExtent>& extents) {
  qreal words = 0;
  for (qsizetype i = 0; i < widths.size(); ++i)
    if (widths[i] < 0) words += extents[i].word;
  return words;
}

}  // namespace

QString TableKey(int level, int columns, const QStringList& headings) {
  return QString::number(level) + QChar(0x1f) + QString::number(columns) + QChar(0x1f) +
         headings.join(QChar(0x1f));
}

QString PrintableText(QString text) {
  text.remove(QLatin1Char('\r'));
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return text;
}

QStringList FitCells(const QStringList& cells, int columns) {
  QStringList fitted = cells.mid(0, columns);
  if (cells.size() > columns) fitted.last() = cells.mid(columns - 1).join(QLatin1Char(' '));
  while (fitted.size() < columns) fitted.append(QString());
  return fitted;
}

qreal ColumnMeasure::advance(QChar c) {
  auto it = advances_.constFind(c.unicode());
  if (it == advances_.cend()) it = advances_.insert(c.unicode(), metrics_.horizontalAdvance(c));
  return *it;
}

void ColumnMeasure::widen(QList<ColumnExtent>& extents, const QStringList& texts) {
  if (extents.size() < texts.size()) extents.resize(texts.size());
  for (qsizetype i = 0; i < texts.size(); ++i)
    for (const QString& line : PrintableText(texts[i]).split(QChar::LineSeparator))
      widenByLine(extents[i], line);
}

// A line in simple scripts is measured by its characters' advances, any
// other shaped once, its pieces measured where they stand.
void ColumnMeasure::widenByLine(ColumnExtent& extent, const QString& line) {
  if (AddsUp(line)) {
    WidenBy(extent, line, [&](qsizetype from, qsizetype to) {
      qreal sum = 0;
      for (qsizetype i = from; i < to; ++i) sum += advance(line[i]);
      return sum * kKerningAllowance;
    });
    return;
  }
  QTextLayout layout(line, font_);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  const QTextLine shaped = layout.createLine();
  layout.endLayout();
  if (!shaped.isValid()) return;
  WidenBy(extent, line, [&](qsizetype from, qsizetype to) {
    if (from == 0 && to == line.size()) return shaped.naturalTextWidth();
    return std::abs(shaped.cursorToX(int(to)) - shaped.cursorToX(int(from)));
  });
}

QList<qreal> FitColumns(const QList<ColumnExtent>& extents, qreal available) {
  qreal left = available;
  QList<qreal> widths = SettleWholeLines(extents, left);
  if (OpenWords(widths, extents) <= left) {
    ShareByNeed(widths, extents, left);
    return widths;
  }
  // Not even the words fit: the columns with the narrowest words keep them,
  // the others share what is left and break their words.
  QList<qreal> words;
  for (const ColumnExtent& extent : extents) words << extent.word;
  left = available;
  widths = SettleNarrow(words, left);
  const auto open = std::count_if(widths.cbegin(), widths.cend(), [](qreal w) { return w < 0; });
  for (qreal& width : widths)
    if (width < 0) width = left / open;
  return widths;
}

}  // namespace rpe
