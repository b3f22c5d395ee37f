#pragma once
// How the columns of a table on pages take the width: what their texts need,
// and the widths they get from that.
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QStringList>

namespace rpe {

// What a column's texts need: the widest line, and the widest piece that a
// line cannot break inside (a word, in scripts that have words).
struct ColumnExtent {
  qreal line = 0;
  qreal word = 0;
};

// The extents of the columns of a report's tables, by TableKey: the tables of
// one subreport, run once for each record, share their columns.
using TableExtents = QHash<QString, QList<ColumnExtent>>;

QString TableKey(int level, int columns, const QStringList& headings);

// A text as it is laid out: line feeds break lines, carriage returns go.
QString PrintableText(QString text);

// Exactly `columns` cells: missing ones empty, surplus ones joined into the
// last column so that nothing is lost.
QStringList FitCells(const QStringList& cells, int columns);

// Measures texts in one font for their columns, keeping the advances of the
// characters it met: most values need no shaping to be measured.
class ColumnMeasure {
 public:
  explicit ColumnMeasure(const QFont& font) : font_(font), metrics_(font) {}
  // Widens `extents` (one per text, added where missing) to hold `texts`.
  void widen(QList<ColumnExtent>& extents, const QStringList& texts);

 private:
  qreal advance(QChar c);
  void widenByLine(ColumnExtent& extent, const QString& line);

  QFont font_;
  QFontMetricsF metrics_;
  QHash<char16_t, qreal> advances_;
};

// Widths for columns of these extents within `available`, no wider than
// their lines: as many columns as can keep their values on one line, the
// narrowest first, while the others can still have their widest words; those
// share the rest, each its widest word and beyond that in proportion to its
// need. When not even the words fit, the columns with the narrowest words
// keep them and only the others break their words.
QList<qreal> FitColumns(const QList<ColumnExtent>& extents, qreal available);

}  // namespace rpe
