// The HTML file: its form, escaping, and that a file is only ever replaced
// by a complete report.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#include "engine/output/html_sink.h"
#include "engine_fixtures.h"

using namespace rpe;
using engine_test::FolderEntries;
using engine_test::HtmlRows;
using engine_test::ReadFile;
using engine_test::WriteFile;

namespace {

// Gives each test a temporary folder of its own, so a listing of it shows just what that test left
// behind.
class HtmlSinkTest : public ::testing::Test {
 protected:
  QString file(const char* name) const { return dir_.filePath(QLatin1String(name)); }
  QTemporaryDir dir_;
};

// Nests a subreport between two rows of the outer table, which goes on after endSubreport. The
// calls must close in reverse order of opening; begin and finish are left to the caller.
void WriteSmallReport(ReportSink& sink) {
  sink.text(QStringLiteral("Header & <intro>"));
  sink.beginTable({QStringLiteral("Name"), QStringLiteral("Note")}, {});
  sink.row({QStringLiteral("A <b>"), QStringLiteral("\"quoted\" & more")});
  sink.beginSubreport(QStringLiteral("Items of A"));
  sink.beginTable({QStringLiteral("Item")}, {});
  sink.row({QStringLiteral("x<y")});
  sink.endTable();
  sink.endSubreport();
  // A null text still has to give a cell, or this row would come back with one column instead of
  // two.
  sink.row({QStringLiteral("B"), QString()});
  sink.endTable();
}

TEST_F(HtmlSinkTest, WritesHtml32WithEveryValueEscaped) {
  HtmlSink sink(file("r.html"));
  ASSERT_TRUE(sink.begin(QStringLiteral("Sales <2024> & \"more\""))) << sink.errorText().toStdString();
  WriteSmallReport(sink);
  ASSERT_TRUE(sink.finish()) << sink.errorText().toStdString();

  const QString html = ReadFile(file("r.html"));
  EXPECT_TRUE(html.startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\">\n")));
  EXPECT_TRUE(html.contains(QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">")));
  EXPECT_TRUE(html.contains(QStringLiteral("<TITLE>Sales &lt;2024&gt; &amp; &#34;more&#34;</TITLE>")));
  EXPECT_TRUE(html.contains(QStringLiteral("<P>Header &amp; &lt;intro&gt;</P>")));
  // The search is case-sensitive and the sink's own tags are in capitals, so a small <b> could
  // only come from a value.
  EXPECT_FALSE(html.contains(QStringLiteral("<b>"))) << "a value never becomes markup";
  const QVector<QStringList> rows{{QStringLiteral("A <b>"), QStringLiteral("\"quoted\" & more")},
                                  {QStringLiteral("B"), QString()}};
  EXPECT_EQ(HtmlRows(html, 0), rows);
  EXPECT_EQ(HtmlRows(html, 1), (QVector<QStringList>{{QStringLiteral("x<y")}})) << "the subreport's own table";
  // The subreport sits in an outer row of its own, in one cell that spans both columns.
  EXPECT_TRUE(html.contains(QStringLiteral("<TR><TD COLSPAN=\"2\">\n<H2>Items of A</H2>")));
}

// A NUL byte in an HTML file ends the text for many readers, and SGML allows
// no control character but tab, line feed and carriage return: each place a
// text goes shows the others as the replacement character.
TEST_F(HtmlSinkTest, ForbiddenControlCharactersBecomeTheReplacementCharacter) {
  struct Case {
    char16_t character;
    QByteArray written;
  };
  const QByteArray replacement = "\xEF\xBF\xBD";
  // The values lie at the edges of the forbidden ranges: 0x08 and 0x0B on either side of tab and
  // line feed, 0x1F below the space, 0x7F to 0x9F above ASCII. 0xA0 is the first one allowed again
  // and keeps its two UTF-8 bytes.
  const Case cases[] = {{0x00, replacement}, {0x01, replacement}, {0x08, replacement},
                        {0x0B, replacement}, {0x0C, replacement}, {0x1F, replacement},
                        {0x7F, replacement}, {0x80, replacement}, {0x9F, replacement},
                        {0x09, "\t"},         {0x0A, "\n"},         {0x0D, "\r"},
                        {0xA0, "\xC2\xA0"}};
  for (const Case& c : cases) {
    const QString text = QStringLiteral("a") + QChar(c.character) + QStringLiteral("b");
    HtmlSink sink(file("r.html"));
    ASSERT_TRUE(sink.begin(text));
    sink.text(text);
    sink.beginTable({text}, {});
    sink.row({text});
    sink.beginSubreport(text);
    sink.endSubreport();
    sink.endTable();
    ASSERT_TRUE(sink.finish()) << sink.errorText().toStdString();
    QFile html(file("r.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    // The text given to begin shows up twice, as title and as heading, and the four other calls
    // write it once each. Raw bytes are counted so that no decoding can hide a difference.
    EXPECT_EQ(html.readAll().count("a" + c.written + "b"), 6)
        << "U+" << std::hex << int(c.character) << ": title, heading, text, column heading, cell, subreport";
  }
}

// Every UTF-16 unit alone, and in pairs, is written as Qt's UTF-8 for it,
// but for the entities and the replacement character.
TEST_F(HtmlSinkTest, EveryCharacterIsWrittenAsItsUtf8) {
  // Gives the bytes for units that are not written as they are; nullopt stands for plain UTF-8.
  // Tab, line feed and carriage return need their own case, as the range check below would catch
  // them.
  const auto special = [](char16_t unit) -> std::optional<QByteArray> {
    switch (unit) {
      case '<': return QByteArray("&lt;");
      case '>': return QByteArray("&gt;");
      case '&': return QByteArray("&amp;");
      case '"': return QByteArray("&#34;");
      case '\t': case '\n': case '\r': return std::nullopt;
      default:
        if (unit < 0x20 || (unit >= 0x7F && unit < 0xA0)) return QByteArray("\xEF\xBF\xBD");
        return std::nullopt;
    }
  };
  QStringList texts;
  QByteArray expected;
  // The counter is wider than a UTF-16 unit: a char16_t would wrap from 0xFFFF to 0 and the loop
  // would never end.
  for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
    // The letters on both sides keep a surrogate from meeting a partner, so each one is tested
    // alone.
    const QString text = QStringLiteral("a") + QChar(char16_t(unit)) + QStringLiteral("b");
    texts << text;
    expected += "<P>a" + special(char16_t(unit)).value_or(QString(QChar(char16_t(unit))).toUtf8()) + "b</P>\n";
  }
  // Three proper pairs, then one in the wrong order, low before high, which counts as two lone
  // surrogates.
  for (const QString& pair : {QStringLiteral(u"\U0001F600"), QStringLiteral(u"\U0010FFFF"),
                              QString(QChar(0xDBFF)) + QChar(0xDC00), QString(QChar(0xDC00)) + QChar(0xD800)}) {
    texts << pair;
    expected += "<P>" + pair.toUtf8() + "</P>\n";
  }
  HtmlSink sink(file("r.html"));
  // With an empty title no heading is written, so the paragraphs start right after the BODY tag,
  // whose line is 7 bytes long.
  ASSERT_TRUE(sink.begin(QString()));
  for (const QString& text : texts) sink.text(text);
  ASSERT_TRUE(sink.finish()) << sink.errorText().toStdString();
  QFile html(file("r.html"));
  ASSERT_TRUE(html.open(QIODevice::ReadOnly));
  const QByteArray written = html.readAll();
  const qsizetype body = written.indexOf("<BODY>\n") + 7;
  const QByteArray got = written.mid(body, expected.size());
  // Finds the first differing byte by hand, so that a failure prints some 40 bytes around it
  // instead of the whole text.
  qsizetype at = 0;
  while (at < expected.size() && at < got.size() && got[at] == expected[at]) ++at;
  EXPECT_EQ(at, expected.size()) << "differs from " << got.mid(at - 20, 40).toHex().toStdString() << " vs "
                                 << expected.mid(at - 20, 40).toHex().toStdString();
}

TEST_F(HtmlSinkTest, FailedRunLeavesTheExistingFileAndNoTemporaryFile) {
  WriteFile(file("r.html"), "the old report");
  HtmlSink sink(file("r.html"));
  ASSERT_TRUE(sink.begin(QStringLiteral("New")));
  // At 32 characters and more a row, this is over 640,000 bytes, enough that output should have
  // left memory before the abort.
  for (int i = 0; i < 20000; ++i) sink.row({QString::number(i), QStringLiteral("a long enough row to fill chunks")});
  sink.abort();
  EXPECT_EQ(ReadFile(file("r.html")), QStringLiteral("the old report"));
  // The listing includes hidden entries, so a leftover temporary file would show even if its name
  // began with a dot.
  EXPECT_EQ(FolderEntries(dir_.path()), QStringList{QStringLiteral("r.html")});
}

TEST_F(HtmlSinkTest, CompleteRunReplacesTheExistingFile) {
  WriteFile(file("r.html"), "the old report");
  HtmlSink sink(file("r.html"));
  ASSERT_TRUE(sink.begin(QStringLiteral("New")));
  ASSERT_TRUE(sink.finish());
  EXPECT_TRUE(ReadFile(file("r.html")).contains(QStringLiteral("<TITLE>New</TITLE>")));
  EXPECT_EQ(FolderEntries(dir_.path()), QStringList{QStringLiteral("r.html")});
}

// The missing folder is reported by begin, before any row is produced, and none of the folders on
// the way to it is made.
TEST_F(HtmlSinkTest, MissingFolderIsAnErrorAndNothingIsCreated) {
  const QString target = dir_.filePath(QStringLiteral("no/such/folder/r.html"));
  HtmlSink sink(target);
  EXPECT_FALSE(sink.begin(QStringLiteral("x")));
  // The name is in the first sentence, which is all that callers may show.
  EXPECT_EQ(sink.errorText(), QStringLiteral("Export folder of %1 does not exist").arg(QString(target).replace(u'.', QChar(0x2024))));
  EXPECT_TRUE(FolderEntries(dir_.path()).isEmpty());
}

TEST_F(HtmlSinkTest, FolderThatCannotBeWrittenIsAnError) {
  // /proc exists but takes no new files, not even from root, so the result does not depend on the
  // rights of the user running the tests. The system's reason after the colon is not compared.
  HtmlSink sink(QStringLiteral("/proc/report.html"));
  EXPECT_FALSE(sink.begin(QStringLiteral("x")));
  EXPECT_TRUE(sink.errorText().startsWith(QStringLiteral("Export file /proc/report\u2024html cannot be written in its folder: ")))
      << sink.errorText().toStdString();
}

TEST_F(HtmlSinkTest, RelativeNameIsTakenFromTheWorkingFolder) {
  const QString before = QDir::currentPath();
  QDir::setCurrent(dir_.path());
  HtmlSink sink(QStringLiteral("relative.html"));
  // The outcome is kept in a variable and checked only after the working folder, which the whole
  // process shares, has been set back.
  const bool written = sink.begin(QStringLiteral("x")) && sink.finish();
  QDir::setCurrent(before);
  EXPECT_TRUE(written);
  EXPECT_TRUE(QFile::exists(file("relative.html")));
}

}  // namespace
