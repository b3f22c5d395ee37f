#include "engine/output/html_sink.h"

#include <array>

#include "engine/output/utf8_writer.h"

namespace rpe {
namespace {

// Output is handed to the file in chunks of this size.
constexpr qsizetype kChunkBytes = 256 * 1024;

// The replacement character, in UTF-8, for what SGML forbids in a document:
// the control characters other than tab, line feed and carriage return, DEL
// and the C1 controls. U+0000 would besides end the text for many readers.
constexpr char kReplacement[] = "\xEF\xBF\xBD";

// What each byte of UTF-8 text becomes, where it is not itself. HTML 3.2
// defines no &quot;, so the quote is a character reference.
constexpr auto kByteEntities = [] {
  std::array<const char*, 256> entities{};
  for (int c = 0; c < 0x20; ++c)
    if (c != '\t' && c != '\n' && c != '\r') entities[c] = kReplacement;
  entities[0x7F] = kReplacement;
  entities['<'] = "&lt;";
  entities['>'] = "&gt;";
  entities['&'] = "&amp;";
  entities['"'] = "&#34;";
  return entities;
}();

// The longest a UTF-16 unit can become: "&amp;" and "&#34;".
constexpr qsizetype kMostBytesPerUnit = 5;

// Appends `text` to `out` as escaped UTF-8 in one pass over its UTF-16
// units, with no string between: rows are the bulk of a report. The bytes
// are those of QString::toUtf8 with the entities and replacements above; the
// C1 controls U+0080 to U+009F are replaced too.
void AppendEscaped(QByteArray& out, QStringView text) {
  const qsizetype start = out.size();
  out.resize(start + text.size() * kMostBytesPerUnit);
  char* const end = WriteUtf8(text, out.data() + start, [](char32_t unit, char* to) -> char* {
    const char* entity = unit < 0x80 ? kByteEntities[unit] : kReplacement;
    if (!entity) return nullptr;
    for (; *entity; ++entity) *to++ = *entity;
    return to;
  });
  out.truncate(end - out.constData());
}

// The same for UTF-8 text: C1 controls are the two bytes C2 80 to C2 9F.
void AppendEscaped(QByteArray& out, QByteArrayView utf8) {
  const qsizetype start = out.size();
  out.resize(start + utf8.size() * kMostBytesPerUnit);
  char* to = out.data() + start;
  const uchar* from = reinterpret_cast<const uchar*>(utf8.data());
  const uchar* const end = from + utf8.size();
  while (from < end) {
    const uchar byte = *from++;
    const char* entity = byte < 0x80 ? kByteEntities[byte] : nullptr;
    if (byte == 0xC2 && from < end && *from >= 0x80 && *from <= 0x9F) {
      entity = kReplacement;
      ++from;
    }
    if (!entity) {
      *to++ = char(byte);
      continue;
    }
    for (; *entity; ++entity) *to++ = *entity;
  }
  out.truncate(to - out.constData());
}

QString Escaped(const QString& text) {
  QByteArray html;
  AppendEscaped(html, text);
  return QString::fromUtf8(html);
}

// The tags of a cell, with or without the alignment, so that a cell costs
// three appends.
struct CellTags {
  QByteArrayView open, openRight, close;
};
constexpr CellTags kHeadingCell{"<TH>", "<TH ALIGN=\"RIGHT\">", "</TH>"};
constexpr CellTags kRecordCell{"<TD>", "<TD ALIGN=\"RIGHT\">", "</TD>"};

template <class Cells>
void AppendRow(QByteArray& out, const CellTags& tags, const QList<Qt::Alignment>& alignments, const Cells& values) {
  out += "<TR>";
  for (qsizetype i = 0; i < values.size(); ++i) {
    out += alignments.value(i) & Qt::AlignRight ? tags.openRight : tags.open;
    if constexpr (std::is_same_v<Cells, CellTexts>)
      AppendEscaped(out, values.at(i));
    else
      AppendEscaped(out, QStringView(values[i]));
    out += tags.close;
  }
  out += "</TR>\n";
}

}  // namespace

HtmlSink::HtmlSink(QString fileName) : fileName_(std::move(fileName)) {}

// finish() leaves file_ null once it has committed, so this discards only a report that was not
// completed.
HtmlSink::~HtmlSink() { abort(); }

bool HtmlSink::fail(const QString& what) {
  failed_ = true;
  error_ = what;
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

void HtmlSink::beginTable(const QStringList& headings, const QList<Qt::Alignment>& alignments) {
  openTables_.push_back({int(headings.size()), alignments});
  write(QStringLiteral("<TABLE BORDER=\"1\" CELLPADDING=\"2\">\n"));
  if (!failed_ && file_) AppendRow(buffer_, kHeadingCell, alignments, headings);
}

void HtmlSink::row(const QStringList& cells) { appendRow(cells); }

void HtmlSink::rowTexts(const CellTexts& cells) { appendRow(cells); }

template <class Cells>
void HtmlSink::appendRow(const Cells& cells) {
  if (failed_ || !file_) return;
  AppendRow(buffer_, kRecordCell, openTables_.isEmpty() ? QList<Qt::Alignment>() : openTables_.back().alignments,
            cells);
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
    html = QStringLiteral("<TR><TD COLSPAN=\"%1\">\n").arg(std::max(1, openTables_.back().columns));
  html += QStringLiteral("<H2>%1</H2>\n").arg(Escaped(title));
  write(html);
}

void HtmlSink::endSubreport() {
  // The subreport's own table has been popped by endTable(), so the stack is again as
  // beginSubreport() saw it and the closing tags match the opening ones.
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
  buffer_.truncate(0);
}

void HtmlSink::write(const QString& html) {
  if (failed_ || !file_) return;
  buffer_ += html.toUtf8();
  if (buffer_.size() >= kChunkBytes) flush();
}

void HtmlSink::flush() {
  if (failed_ || !file_ || buffer_.isEmpty()) return;
  if (!file_->write(buffer_)) fail(file_->errorText());
  buffer_.truncate(0);  // keeps its memory for the next chunk
}

}  // namespace rpe
