// The report file reader: what a valid file gives, and what each kind of
// wrong file is told, with where.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <sys/stat.h>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/report/engine_error.h"
#include "engine/report/report_file_bytes.h"
#include "engine/report/report_reader.h"
#include "rpe.h"
#include "engine_fixtures.h"

using namespace rpe;

namespace {

// The message of a refused file, without the file's name: only its first
// sentence reaches users, so the whole message is one sentence that names
// the file.
std::string Refusal(const QByteArray& json) {
  // The text is parsed directly, so the path need not exist; it only supplies the name for the
  // message.
  try {
    ParseReport(json, QStringLiteral("/reports/x.json"));
  } catch (const EngineError& error) {
    EXPECT_EQ(error.code(), RPE_ERR_BAD_REPORT_FILE);
    const QString text = error.text();
    // The file's name is checked here and then cut out, so the expected messages in the tables
    // below need not repeat it.
    const QString named = QStringLiteral("Report file ") + AsNamed(QStringLiteral("/reports/x.json")) + u' ';
    EXPECT_TRUE(text.startsWith(named)) << text.toStdString();
    // The path itself holds a full stop, so this passes only if AsNamed gives the name in a form
    // without that character.
    EXPECT_FALSE(text.contains(u'.')) << text.toStdString();
    return (QStringLiteral("Report file ") + text.mid(named.size())).toStdString();
  }
  // An accepted file is a failure in itself. The empty string returned after it also differs from
  // every expected message.
  ADD_FAILURE() << "accepted: " << json.toStdString();
  return {};
}

// The argument is pasted in as raw text after the "fields" key, and only the closing brace is
// added. A caller can therefore end the list and go on with further keys, such as "savedData" or
// "selectionFormula".
QByteArray WithFields(const char* fields) {
  return QByteArray(R"({"dataSource": {"driver": "QSQLITE", "server": "x.db"}, "tables": [{"name": "t"}], "fields": )") +
         fields + "}";
}

// One wrong file with the whole message it must give, minus the file's name. Most messages end
// with the place, written as a path of keys and indexes from 0, such as fields[0]/type.
struct BadFile {
  const char* what;
  QByteArray json;
  const char* message;
};

TEST(ReportReader, RefusesWrongFilesSayingWhatAndWhere) {
  // Lines, columns and characters count from 1, list indexes from 0. In the first case the third
  // line is two spaces, "tables" in quotes, a colon, a space, the bracket and a space, 14
  // characters in all, so the stray brace stands at column 15. In the saved row case the second
  // row, savedData[1], has two values for one field. The last case writes the r of "subreports" as
  // an escape; the raw string passes it on untouched, so keys must be compared after decoding.
  const std::vector<BadFile> cases = {
      {"JSON syntax", "{\n  \"title\": \"x\",\n  \"tables\": [ }\n}",
       "Report file is not valid JSON at line 3, column 15: object is missing after a comma"},
      {"not an object", "[1, 2]", "Report file does not hold a JSON object at its top level"},
      {"wrong type", R"({"title": 5})", "Report file has a wrong value (a text is expected) at title"},
      {"missing key", WithFields(R"([{"field": "t.a"}])"), "Report file lacks a required value at fields[0]/type"},
      {"unknown type", WithFields(R"([{"field": "t.a", "type": "money"}])"),
       "Report file has a wrong value (one of number, currency, boolean, date, datetime, time, string is "
       "expected) at fields[0]/type"},
      {"unknown key", WithFields(R"([{"field": "t.a", "type": "string", "heding": "A"}])"),
       "Report file has an unknown key at fields[0]/heding"},
      {"field without table", WithFields(R"([{"field": "a", "type": "string"}])"),
       "Report file has a wrong value (a table and a field, both plain identifiers, with a full stop between "
       "is expected) at fields[0]/field"},
      {"unknown table", WithFields(R"([{"field": "u.a", "type": "string"}])"),
       "Report file names a table that is not among its tables at fields[0]/field"},
      {"no fields for tables", WithFields("[]"), "Report file lacks a required value at fields"},
      {"tables without data source", R"({"tables": [{"name": "t"}], "fields": [{"field": "t.a", "type": "number"}]})",
       "Report file lacks a required value at dataSource"},
      {"name that is no identifier",
       R"({"dataSource": {"driver": "QSQLITE"}, "tables": [{"name": "t; DROP TABLE t"}]})",
       "Report file has a name that is not a plain identifier (letters, digits and _) at tables[0]/name"},
      {"password", R"({"dataSource": {"driver": "QPSQL", "server": "db", "password": "secret"}})",
       "Report file holds a password (never stored in a report file) at dataSource/password"},
      {"password in an ODBC connection string",
       R"({"dataSource": {"driver": "QODBC", "server": "DRIVER=SQLite3;DATABASE=x;PWD=secret"}})",
       "Report file holds a password (never stored in a report file) at dataSource/server"},
      {"unknown driver", R"({"dataSource": {"driver": "QMYSQL"}})",
       "Report file has a wrong value (QSQLITE, QPSQL or QODBC is expected) at dataSource/driver"},
      {"table not linked",
       R"({"dataSource": {"driver": "QSQLITE"}, "tables": [{"name": "a"}, {"name": "b"}],
           "fields": [{"field": "a.x", "type": "number"}]})",
       "Report file has a table that no link joins to the first table at tables[1]"},
      {"saved row of the wrong length", WithFields(R"([{"field": "t.a", "type": "number"}], "savedData": [[1], [1, 2]])"),
       "Report file has a saved row with 2 values for 1 fields at savedData[1]"},
      {"saved value of the wrong type", WithFields(R"([{"field": "t.a", "type": "date"}], "savedData": [["2024-13-01"]])"),
       "Report file has a wrong value (a value of the field's type is expected) at savedData[0][0]"},
      {"parameter default of the wrong type",
       R"({"parameters": [{"name": "P", "type": "number", "default": "ten"}]})",
       "Report file has a wrong value (a value of the field's type is expected) at parameters[0]/default"},
      {"parameter without default", R"({"parameters": [{"name": "P", "type": "number"}]})",
       "Report file lacks a required value at parameters[0]/default"},
      {"stored formula", WithFields(R"([{"field": "t.a", "type": "number"}], "selectionFormula": "{t.b} = 1")"),
       "Report file has a selection formula at selectionFormula that is not valid: unknown field b of table t at "
       "character 1"},
      {"linked subreport outside the details",
       R"({"sections": {"reportFooter": {"subreports": [{"name": "S", "link": {"field": "a.b", "mainField": "c.d"}}]}}})",
       "Report file links a subreport outside the details section at sections/reportFooter/subreports[0]/link"},
      {"unknown section", R"({"sections": {"pageHeader": {}}})", "Report file has an unknown key at sections/pageHeader"},
      {"key twice at the top", R"({"title": "A", "title": "B"})", "Report file has a key twice at title"},
      {"key twice in a list's object",
       WithFields(R"([{"field": "t.a", "type": "string"}, {"field": "t.b", "type": "number", "type": "date"}])"),
       "Report file has a key twice at fields[1]/type"},
      {"key twice, once escaped", R"({"sections": {"details": {"subreports": [], "sub\u0072eports": []}}})",
       "Report file has a key twice at sections/details/subreports"},
  };
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Refusal(c.json), c.message);
  }
}

TEST(ReportReader, ByteOrderMarkIsPassedOver) {
  // The three bytes EF BB BF are the UTF-8 byte order mark. The brace after them is not a
  // hexadecimal digit, so it ends the last escape instead of becoming part of it.
  EXPECT_EQ(ParseReport("\xEF\xBB\xBF{\"title\": \"T\"}", QStringLiteral("/x.json"))->title, QStringLiteral("T"));
}

TEST(ReportReader, MissingFileIsNamedInTheFirstSentence) {
  QTemporaryDir dir;
  // The folder exists but no file is made in it, so the missing file is the only reason for the
  // refusal.
  const QString path = dir.filePath(QStringLiteral("none.json"));
  try {
    ReadReportFile(path);
    FAIL() << "read a file that does not exist";
  } catch (const EngineError& error) {
    // Compared as a whole, so the name and the cause have to stand together in one sentence.
    EXPECT_EQ(error.text(), QStringLiteral("Report file ") + AsNamed(path) + QStringLiteral(" cannot be read: no such file"));
  }
}

// Only a small regular file is read: anything else could block the run or
// fill the memory before a single byte is checked.
TEST(ReportReader, RefusesWhatIsNoSmallRegularFile) {
  QTemporaryDir dir;
  const QString fifo = dir.filePath(QStringLiteral("fifo.json"));
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A reader
  // that opened the path without regard to its kind would hang the test.
  ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  const QString sparse = dir.filePath(QStringLiteral("sparse.json"));
  {
    // The inner block destroys the QFile, which closes it and writes out its buffer, so the size
    // is final before the reader looks at it.
    QFile file(sparse);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Growing an empty file gives 2147483648 bytes without writing any, on file systems with
    // sparse files. The cast comes before the shift because 2 << 30 does not fit a 32-bit int.
    ASSERT_TRUE(file.resize(qint64(2) << 30));
  }
  const QString justOver = dir.filePath(QStringLiteral("over.json"));
  {
    QFile file(justOver);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One byte past the limit tests the boundary itself. The content is only spaces, so a reader
    // that let the file through would complain of its JSON and not of its size.
    ASSERT_TRUE(file.write(QByteArray(kMaxReportFileBytes + 1, ' ')));
  }
  // The messages are the part after the file's name. /dev/zero never reaches an end, so it has to
  // be refused for its kind and not after reading it.
  const struct {
    const char* what;
    QString path;
    QString message;
  } cases[] = {
      {"FIFO", fifo, QStringLiteral("cannot be read: it is not a regular file")},
      {"device", QStringLiteral("/dev/zero"), QStringLiteral("cannot be read: it is not a regular file")},
      {"folder", dir.path(), QStringLiteral("cannot be read: it is a folder")},
      {"2 GB sparse file", sparse, QStringLiteral("is larger than 1 MiB")},
      {"one byte over", justOver, QStringLiteral("is larger than 1 MiB")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ReadReportFile(c.path);
      ADD_FAILURE() << "read";
    } catch (const EngineError& error) {
      // The name is put in front through AsNamed, as the reader does it, since the temporary paths
      // differ from run to run.
      EXPECT_EQ(error.text(), QStringLiteral("Report file ") + AsNamed(c.path) + u' ' + c.message);
    }
  }
}

TEST(ReportReader, ReadsTheSampleReport) {
  const auto report = ReadReportFile(QStringLiteral(REPORT_SOURCE_DIR "/examples/orders.json"));
  EXPECT_EQ(report->dataSource.driver, SqlDriver::SQLite);
  // The sizes are asserted, not just expected, because the lines below index into these lists and
  // would read out of bounds if they were empty.
  ASSERT_EQ(report->data.tables.size(), 2u);
  ASSERT_EQ(report->data.links.size(), 1u);
  EXPECT_EQ(report->data.links[0].from, (FieldRef{QStringLiteral("o"), QStringLiteral("customer_id")}));
  EXPECT_FALSE(report->data.selectionFormula.isEmpty());
  // A set keeps each type once, so seven entries mean that all seven types the reader accepts
  // occur: number, currency, boolean, date, datetime, time and string.
  QSet<int> types;
  for (const ParameterDefinition& p : report->parameters) types.insert(int(p.type));
  EXPECT_EQ(types.size(), 7) << "one parameter of each type";
  // The sections are stored in the order of SectionKind, so the enumerator's value serves as the
  // index.
  const Section& details = report->sections[size_t(SectionKind::Details)];
  ASSERT_EQ(details.subreports.size(), 1u);
  ASSERT_TRUE(details.subreports[0].link.has_value());
  // The subreport's link points at the order's id in the main report, held as a table and a field.
  EXPECT_EQ(details.subreports[0].link->mainField, (FieldRef{QStringLiteral("o"), QStringLiteral("id")}));
}

// The date-time forms docs/report-file.md names for a value in the file,
// and one it does not name, which is refused.
TEST(ReportReader, ReadsTheDocumentedDateTimeForms) {
  // A date alone means midnight, and 24:00:00 on 1 March becomes 00:00 on 2 March. A fraction of a
  // second is dropped: 18:30:00.250 reads as 18:30:00. A zone is dropped without conversion, so
  // 18:30:00+02:00 stays 18:30 and does not become 16:30. A default-made QDateTime is invalid and
  // marks a form that must be refused.
  const struct {
    const char* text;
    QDateTime expected;  // invalid: refused
  } cases[] = {
      {"2024-03-01T18:30:00", QDateTime(QDate(2024, 3, 1), QTime(18, 30, 0), Qt::UTC)},
      {"2024-03-01 18:30:00", QDateTime(QDate(2024, 3, 1), QTime(18, 30, 0), Qt::UTC)},
      {"2024-03-01T18:30", QDateTime(QDate(2024, 3, 1), QTime(18, 30, 0), Qt::UTC)},
      {"2024-03-01", QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0), Qt::UTC)},
      {"2024-03-01T24:00:00", QDateTime(QDate(2024, 3, 2), QTime(0, 0, 0), Qt::UTC)},
      {"2024-03-01T18:30:00.250", QDateTime(QDate(2024, 3, 1), QTime(18, 30, 0), Qt::UTC)},
      {"2024-03-01T18:30:00Z", QDateTime(QDate(2024, 3, 1), QTime(18, 30, 0), Qt::UTC)},
      {"2024-03-01T18:30:00+02:00", QDateTime(QDate(2024, 3, 1), QTime(18, 30, 0), Qt::UTC)},
      {"01.03.2024 18:30", QDateTime()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QByteArray json = QByteArray(R"x({"parameters": [{"name": "P", "type": "datetime", "default": ")x") +
                            c.text + "\"}]}";
    if (!c.expected.isValid()) {
      // Refusal checks the error code and the form of the message itself. An accepted file would
      // give the empty string and fail here as well.
      EXPECT_NE(Refusal(json), "");
      continue;
    }
    const QDateTime read = ParseReport(json, QStringLiteral("/x.json"))->parameters.at(0).defaultValue.toDateTime();
    // Date and time are compared apart, so the time zone setting of the value read plays no part
    // in the result.
    EXPECT_EQ(read.date(), c.expected.date());
    // The format includes milliseconds, so a kept fraction would show as 18:30:00.250 against
    // 18:30:00.000.
    EXPECT_EQ(read.time().toString(Qt::ISODateWithMs), c.expected.time().toString(Qt::ISODateWithMs));
  }
}

TEST(ReportReader, ReadsTheDocumentedExample) {
  const QString doc = engine_test::ReadFile(QStringLiteral(REPORT_SOURCE_DIR "/docs/report-file.md"));
  // Takes the first JSON block of the document, so the example has to stay ahead of any other such
  // block.
  const qsizetype start = doc.indexOf(QStringLiteral("```json\n"));
  ASSERT_GE(start, 0);
  // The opening fence is 8 characters long: three backticks, "json" and the line feed. The search
  // starts behind it, or it would find the opening fence again. With the fence at 100, the example
  // begins at 108 and is end - 108 characters long.
  const qsizetype end = doc.indexOf(QStringLiteral("```"), start + 8);
  const auto report = ParseReport(doc.mid(start + 8, end - start - 8).toUtf8(), QStringLiteral("/x/example.json"));
  EXPECT_EQ(report->parameters.size(), 2u);
  EXPECT_EQ(report->sections[size_t(SectionKind::Details)].subreports.size(), 1u);
  // savedData is optional, and asserting that it is there protects the access through the arrow
  // below.
  ASSERT_TRUE(report->data.savedData.has_value());
  EXPECT_EQ(report->data.savedData->size(), 1u);
}

}  // namespace
