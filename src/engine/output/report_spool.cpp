/*
 * Writes each call of a run to a temporary file as a kind tag followed by its arguments, and
 * replay() reads the tags back and makes the same calls on another sink. The reads in replay()
 * have to match the writes in type and order. The title stays in memory, outside the file.
 */
#include "engine/output/report_spool.h"

#include <QDir>

namespace rpe {

namespace {

// Alignments go through the stream as plain integers; AsAlignments() turns them back.
QList<int> AsNumbers(const QList<Qt::Alignment>& alignments) {
  QList<int> numbers;
  for (Qt::Alignment alignment : alignments) numbers << int(alignment);
  return numbers;
}

QList<Qt::Alignment> AsAlignments(const QList<int>& numbers) {
  QList<Qt::Alignment> alignments;
  for (int number : numbers) alignments << Qt::Alignment(number);
  return alignments;
}

}  // namespace

bool ReportSpool::fail(const QString& what) {
  error_ = QStringLiteral("Cannot lay out the pages: %1 the temporary file in %2 failed (%3)")
               .arg(what, QDir::tempPath(), file_.errorString());
  return false;
}

bool ReportSpool::begin(const QString& title) {
  error_.clear();
  title_ = title;
  // Detached until the file is empty, so that finish() also fails after a begin() that failed.
  stream_.setDevice(nullptr);
  if (!file_.isOpen() && !file_.open()) return fail(QStringLiteral("making"));
  if (!file_.resize(0) || !file_.seek(0)) return fail(QStringLiteral("emptying"));
  stream_.setDevice(&file_);
  // An error left from an earlier run would otherwise stick and fail this one.
  stream_.resetStatus();
  return true;
}

void ReportSpool::text(const QString& line) { stream_ << Kind::Text << line; }

void ReportSpool::beginTable(const QStringList& headings, const QList<Qt::Alignment>& alignments) {
  stream_ << Kind::Table << headings << AsNumbers(alignments);
}

void ReportSpool::row(const QStringList& cells) { stream_ << Kind::Row << cells; }

void ReportSpool::endTable() { stream_ << Kind::EndTable; }

void ReportSpool::beginSubreport(const QString& title) { stream_ << Kind::Subreport << title; }

void ReportSpool::endSubreport() { stream_ << Kind::EndSubreport; }

bool ReportSpool::finish() {
  // The writing calls return nothing; a failed write stays in the stream's status and shows up
  // here. The flush brings out errors of bytes still buffered.
  if (stream_.device() && stream_.status() == QDataStream::Ok && file_.flush()) return true;
  return fail(QStringLiteral("writing"));
}

void ReportSpool::abort() {
  stream_.setDevice(nullptr);
  if (file_.isOpen()) file_.resize(0);
}

// Starts from the beginning of the file each time. A sink that refuses begin() or fails in
// finish() gets no abort().
bool ReportSpool::replay(ReportSink& sink) {
  if (!file_.seek(0)) return fail(QStringLiteral("reading"));
  if (!sink.begin(title_)) {
    error_ = sink.errorText();
    return false;
  }
  QDataStream in(&file_);
  while (!in.atEnd() && in.status() == QDataStream::Ok) {
    Kind kind;
    in >> kind;
    QString text;
    QStringList texts;
    QList<int> alignments;
    switch (kind) {
      case Kind::Text: in >> text; sink.text(text); break;
      case Kind::Table:
        in >> texts >> alignments;
        sink.beginTable(texts, AsAlignments(alignments));
        break;
      case Kind::Row: in >> texts; sink.row(texts); break;
      case Kind::EndTable: sink.endTable(); break;
      case Kind::Subreport: in >> text; sink.beginSubreport(text); break;
      case Kind::EndSubreport: sink.endSubreport(); break;
      // An unknown tag ends the loop through the status, which leads to the abort below.
      default: in.setStatus(QDataStream::ReadCorruptData);
    }
  }
  if (in.status() != QDataStream::Ok) {
    sink.abort();
    return fail(QStringLiteral("reading"));
  }
  if (!sink.finish()) {
    error_ = sink.errorText();
    return false;
  }
  return true;
}

}  // namespace rpe
