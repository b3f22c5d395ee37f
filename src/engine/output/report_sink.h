#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include "engine/output/cell_texts.h"

namespace rpe {

// Where a run of a report goes: the run pushes the report's content in
// reading order, and the sink lays it out (HTML file, pages).
//
// A run calls begin() first and ends with finish() when it completed, or
// with abort() when it failed or was cancelled after begin(). A formula or
// log-on that fails does so before begin(). In between: the report header's
// text and subreports, the details' text, the records' table (a row per
// record, each followed by the details' subreports, so beginSubreport() may
// come inside a table, right after a row), then the report footer's text and
// subreports. A subreport holds a table of its own.
class ReportSink {
 public:
  virtual ~ReportSink() = default;

  // The report starts; false (with errorText) refuses the output.
  virtual bool begin(const QString& title) = 0;
  // A line of text of a report or section header or footer.
  virtual void text(const QString& line) = 0;
  // `alignments` holds one per column (numbers and amounts to the right); a
  // column it lacks is aligned to the left.
  virtual void beginTable(const QStringList& headings, const QList<Qt::Alignment>& alignments) = 0;
  virtual void row(const QStringList& cells) = 0;
  // The same from UTF-8 texts; a sink that can use them as they are does.
  virtual void rowTexts(const CellTexts& cells) { row(cells.toStrings()); }
  virtual void endTable() = 0;
  virtual void beginSubreport(const QString& title) = 0;
  virtual void endSubreport() = 0;
  // Completes the output; false (with errorText) when it cannot be completed.
  virtual bool finish() = 0;
  // Drops everything written so far (a failed or cancelled run).
  virtual void abort() = 0;
  virtual QString errorText() const = 0;
};

// Told how far a run has got; asked whether to go on.
class RunMonitor {
 public:
  virtual ~RunMonitor() = default;
  virtual void progress(qint64 recordsRead, qint64 recordsSelected) = 0;
  virtual bool cancelled() = 0;
};

}  // namespace rpe
