#pragma once
#include <QDataStream>
#include <QTemporaryFile>

#include "engine/output/report_sink.h"

namespace rpe {

// Keeps what a run gives in a temporary file, in reading order, to hand it
// on to another sink once the run is complete: pages are laid out only when
// every value of a table is known. A long report holds none of it in memory.
class ReportSpool : public ReportSink {
 public:
  bool begin(const QString& title) override;
  void text(const QString& line) override;
  void beginTable(const QStringList& headings, const QList<Qt::Alignment>& alignments) override;
  void row(const QStringList& cells) override;
  void endTable() override;
  void beginSubreport(const QString& title) override;
  void endSubreport() override;
  bool finish() override;
  void abort() override;
  QString errorText() const override { return error_; }

  // Gives everything kept, from begin() to finish(), to `sink`; false with
  // errorText (the sink's or the file's) when that fails.
  bool replay(ReportSink& sink);

 private:
  enum class Kind : quint8 { Text, Table, Row, EndTable, Subreport, EndSubreport };
  bool fail(const QString& what);

  QTemporaryFile file_;
  QDataStream stream_;
  QString title_;
  QString error_;
};

}  // namespace rpe
