#pragma once
// Reads back what a report's HTML file shows, independently of how the
// engine writes it: the title and the main table, with entities decoded.
#include <QString>
#include <QStringList>
#include <QVector>

struct HtmlTable {
  QStringList headings;
  QVector<QStringList> rows;  // cell texts, decoded
  QStringList rawCells;       // every cell of `rows` as written in the file
};

// The first table that stands at the top of the document. Rows whose cell
// holds a nested (subreport) table are left out.
HtmlTable ReadMainTable(const QString& html);

// The text of the <TITLE> element, decoded; its raw form in `raw`.
QString HtmlTitle(const QString& html, QString* raw = nullptr);

// Character and entity references replaced by the characters they stand for.
QString HtmlDecoded(const QString& text);

// True when text content is written safely: no raw "<" or '"', and every "&"
// begins a character or entity reference.
bool IsEscapedText(const QString& raw);
