#pragma once
// A report as an HTML 3.2 file, written through ReplacingFile: an existing
// file is replaced only once the whole report is written, and a failed or
// cancelled run leaves it as it was, with no partial file behind.
#include <QString>
#include <QVector>
#include <memory>

#include "engine/output/replacing_file.h"
#include "engine/output/report_sink.h"

namespace rpe {

class HtmlSink : public ReportSink {
 public:
  explicit HtmlSink(QString fileName);  // a relative name is taken as given
  ~HtmlSink() override;

  bool begin(const QString& title) override;
  void text(const QString& line) override;
  void beginTable(const QStringList& headings, const QList<Qt::Alignment>& alignments) override;
  void row(const QStringList& cells) override;
  void rowTexts(const CellTexts& cells) override;
  void endTable() override;
  void beginSubreport(const QString& title) override;
  void endSubreport() override;
  bool finish() override;
  void abort() override;
  QString errorText() const override { return error_; }

 private:
  template <class Cells>
  void appendRow(const Cells& cells);
  void write(const QString& html);
  void flush();
  bool fail(const QString& what);

  QString fileName_;
  std::unique_ptr<ReplacingFile> file_;
  QByteArray buffer_;
  struct OpenTable {
    int columns;
    QList<Qt::Alignment> alignments;
  };
  QVector<OpenTable> openTables_;  // the tables being written, innermost last
  QString error_;
  bool failed_ = false;
};

}  // namespace rpe
