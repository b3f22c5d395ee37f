#include "engine/output/html_sink.h"

#include <QFileInfo>

namespace rpe {
namespace {

// Output is handed to the file in chunks of this size.
constexpr qsizetype kChunkBytes = 256 * 1024;

// U+0000 would reach the file as a NUL byte, which ends the text for many readers.
constexpr QChar kReplacement(0xFFFD);

QString Escaped(const QString& text) { return text.toHtmlEscaped().replace(QChar(0), kReplacement); }

// Rows are the bulk of a report, so their cells go straight into the UTF-8
// buffer, escaped as QString::toHtmlEscaped does, without strings between.
void AppendEscaped(QByteArray& out, const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  qsizetype done = 0;
  for (qsizetype i = 0; i < utf8.size(); ++i) {
    const char* entity = nullptr;
    switch (utf8[i]) {
      case '<': entity = "&lt;"; break;
      case '>': entity = "&gt;"; break;
      case '&': entity = "&amp;"; break;
      case '"': entity = "&quot;"; break;
      case '\0': entity = "\xEF\xBF\xBD"; break;
      default: continue;
    }
    out.append(utf8.constData() + done, i - done).append(entity);
    done = i + 1;
  }
  out.append(utf8.constData() + done, utf8.size() - done);
}

// A row's markup in three pieces, so that a cell costs two appends.
struct RowTags {
  QByteArrayView open, between, close;
};
constexpr RowTags kHeadingRow{"<TR><TH>", "</TH><TH>", "</TH></TR>\n"};
constexpr RowTags kRecordRow{"<TR><TD>", "</TD><TD>", "</TD></TR>\n"};

void AppendRow(QByteArray& out, const RowTags& tags, const QStringList& values) {
  if (values.isEmpty()) {
    out += "<TR></TR>\n";
    return;
  }
  for (qsizetype i = 0; i < values.size(); ++i) {
    out += i == 0 ? tags.open : tags.between;
    AppendEscaped(out, values[i]);
  }
  out += tags.close;
}

}  // namespace

HtmlSink::HtmlSink(QString fileName) : fileName_(std::move(fileName)) {}

HtmlSink::~HtmlSink() { abort(); }

bool HtmlSink::fail(const QString& what) {
  failed_ = true;
  error_ = what + QStringLiteral(". File: ") + QFileInfo(fileName_).absoluteFilePath();
  file_.reset();
  return false;
}

bool HtmlSink::begin(const QString& title) {
  if (fileName_.isEmpty()) return fail(QStringLiteral("Export file name is empty"));
  file_ = std::make_unique<ReplacingFile>(fileName_);
  if (!file_->open()) return fail(file_->errorText());
  buffer_.reserve(kChunkBytes + 4096);
  const QString escapedTitle = Escaped(title);
  write(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n"
                       "<HTML>\n<HEAD>\n"
                       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                       "<TITLE>%1</TITLE>\n</HEAD>\n<BODY>\n")
            .arg(escapedTitle));
  if (!title.isEmpty()) write(QStringLiteral("<H1>%1</H1>\n").arg(escapedTitle));
  return !failed_;
}

void HtmlSink::text(const QString& line) { write(QStringLiteral("<P>%1</P>\n").arg(Escaped(line))); }

void HtmlSink::beginTable(const QStringList& headings) {
  openTables_.push_back(int(headings.size()));
  write(QStringLiteral("<TABLE BORDER=\"1\" CELLPADDING=\"2\">\n"));
  if (!failed_ && file_) AppendRow(buffer_, kHeadingRow, headings);
}

void HtmlSink::row(const QStringList& cells) {
  if (failed_ || !file_) return;
  AppendRow(buffer_, kRecordRow, cells);
  if (buffer_.size() >= kChunkBytes) flush();
}

void HtmlSink::endTable() {
  if (!openTables_.isEmpty()) openTables_.pop_back();
  write(QStringLiteral("</TABLE>\n"));
}

// A subreport that follows a record sits in a row of its own across the
// record's table.
void HtmlSink::beginSubreport(const QString& title) {
  QString html;
  if (!openTables_.isEmpty())
    html = QStringLiteral("<TR><TD COLSPAN=\"%1\">\n").arg(std::max(1, openTables_.back()));
  html += QStringLiteral("<H2>%1</H2>\n").arg(Escaped(title));
  write(html);
}

void HtmlSink::endSubreport() {
  if (!openTables_.isEmpty()) write(QStringLiteral("</TD></TR>\n"));
}

bool HtmlSink::finish() {
  if (failed_ || !file_) return false;
  write(QStringLiteral("</BODY>\n</HTML>\n"));
  flush();
  if (failed_) return false;
  if (!file_->commit()) return fail(file_->errorText());
  file_.reset();
  return true;
}

void HtmlSink::abort() {
  file_.reset();
  buffer_.clear();
}

void HtmlSink::write(const QString& html) {
  if (failed_ || !file_) return;
  buffer_ += html.toUtf8();
  if (buffer_.size() >= kChunkBytes) flush();
}

void HtmlSink::flush() {
  if (failed_ || !file_ || buffer_.isEmpty()) return;
  if (!file_->write(buffer_)) fail(file_->errorText());
  buffer_.clear();
}

}  // namespace rpe
