// The main road as a caller takes it: the real Report, headless, exporting a
// report on a SQLite database to an HTML file, and the ways that can fail.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "mainroad/html_table.h"
#include "mainroad/private_folder.h"
#include "mainroad/report_files.h"
#include "process/run_report.h"

namespace {

using fixture::FolderEntries;
using fixture::ReadFile;

// Ids 1 to 6 are written by hand, 100 to 20099 generated. Generated prices run from 0 to 24.5 in
// steps of 0.5, and 30 of each 50 are at least 10. The stored selection thus shows 12000 of them
// plus ids 1, 2, 4 and 6, in all 12004 rows. Id 6 costs exactly 10 and so tells >= from >.
const char kItemsSql[] = R"sql(
CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, note TEXT, price REAL NOT NULL,
                    added TEXT NOT NULL);
INSERT INTO items VALUES
  (1, 'Plain', NULL, 12.5, '2024-01-05'),
  (2, 'Smith & <Jones> "Ltd"', 'a < b && c > d', 99.95, '2024-02-10'),
  (3, 'Müller Öl Straße', 'Zoë façade', 3.2, '2024-02-29'),
  (4, '東京 🙂', '"quoted"', 250, '2023-12-31'),
  (5, 'O''Brien', '&amp; stays as written', 7.25, '2024-04-01'),
  (6, 'Łódź <b>bold</b>', 'tab	inside', 10, '2024-05-17');
-- enough rows more that the file is written in many pieces
WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 20099)
INSERT INTO items
  SELECT i, 'Größe ' || i, CASE WHEN i % 3 = 0 THEN NULL ELSE 'Ärger & <Ölung>' END, (i % 50) * 0.5,
         date('2024-01-01', '+' || (i % 365) || ' days')
  FROM n;
)sql";

// The title as it reads once the JSON of kItemsReport is decoded; the two must be changed
// together.
const char kTitle[] = "Items <Übersicht> & \"mehr\"";

// The database beside the report, named relative to it.
const char kItemsReport[] = R"json({
  "title": "Items <Übersicht> & \"mehr\"",
  "dataSource": { "driver": "QSQLITE", "server": "items.db" },
  "tables": [ { "name": "items", "alias": "i" } ],
  "fields": [
    { "field": "i.id", "heading": "No", "type": "number" },
    { "field": "i.name", "heading": "Name <&>", "type": "string" },
    { "field": "i.note", "heading": "Note", "type": "string" },
    { "field": "i.price", "heading": "Price", "type": "currency" },
    { "field": "i.added", "heading": "Added", "type": "date" }
  ],
  "sort": [ { "field": "i.id" } ],
  "selectionFormula": "{i.price} >= 10"
})json";

// In the order of the report's fields, which ShownRowsSql follows as well.
const QStringList kHeadings{"No", "Name <&>", "Note", "Price", "Added"};

// The rows the report shows for a condition, formatted as the report shows them.
QString ShownRowsSql(const QString& condition) {
  // Prices get two decimals, so 12.5 is expected as 12.50. The order is that of the report's sort,
  // which lets rows be compared by position.
  return "SELECT id, name, note, printf('%.2f', price), added FROM items WHERE " + condition + " ORDER BY id";
}

// The SQL twin of the report's selectionFormula; a change to one needs the same change to the
// other.
const char kStoredCondition[] = "price >= 10";

// Makes a folder that this process cannot create files in, also as root, and
// undoes that when it goes.
class UnwritableFolder {
 public:
  // Permission bits do not hold root back, so for root the folder gets the file system's immutable
  // flag instead. locked_ records whether the change took effect.
  explicit UnwritableFolder(const QString& path) : path_(path) {
    if (geteuid() != 0) {
      // Reading and entering stay allowed, so the run can still look into the folder and is
      // stopped only at creating a file.
      locked_ = QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner);
    } else {
      locked_ = setImmutable(true);
    }
  }
  ~UnwritableFolder() {
    // Nothing is undone where nothing was changed. Otherwise the undoing is needed for the
    // temporary folder around this one to be deleted.
    if (!locked_) return;
    if (geteuid() != 0)
      QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    else
      setImmutable(false);
  }
  // Whether creating a file there really fails.
  bool holds() const {
    // A change that was accepted is no proof, so a real file is tried; if that succeeds it is
    // removed again and the answer is no.
    if (!locked_) return false;
    QFile probe(path_ + "/probe");
    if (!probe.open(QIODevice::WriteOnly)) return true;
    probe.remove();
    return false;
  }

 private:
  bool setImmutable(bool on) const {
    const int fd = open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    // The present flags are read first and a single bit is changed, so the folder's other flags
    // survive. If reading fails, the && below keeps the made-up value 0 from being written.
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
  }

  QString path_;
  bool locked_ = false;
};

// Runs the test process, and so the Report it starts, in another folder.
class InFolder {
 public:
  // The old folder is read in the initializer, before the change. The current folder belongs to
  // the whole process, so objects of this class must be nested, not interleaved.
  explicit InFolder(const QString& folder) : previous_(QDir::currentPath()) { QDir::setCurrent(folder); }
  ~InFolder() { QDir::setCurrent(previous_); }

 private:
  QString previous_;
};

// Each test gets its own folder with a fresh items.db and items.json, so files one test writes are
// not seen by another.
class MainRoad : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(fixture::MakeSqliteDatabase(path("items.db"), kItemsSql));
    ASSERT_TRUE(fixture::WriteFile(path("items.json"), kItemsReport));
  }

  QString path(const QString& name) const { return dir_.filePath(name); }

  ReportRun run(const QStringList& arguments) const {
    return RunReport(QStringList{"Report[" + path("items.json") + "]"} + arguments);
  }

  // A run that ended normally: nothing on standard output, no error dialog.
  static void ExpectQuietSuccess(const ReportRun& run) {
    EXPECT_FALSE(run.crashed);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    // The exit code is 0 after an error dialog too, as ErrorRoad expects, so this line is what
    // tells success from a reported error.
    EXPECT_FALSE(run.err.contains("Fehler")) << run.err.toStdString();
  }

  // The file holds the report, with the rows that `condition` selects.
  void ExpectReportOf(const QString& file, const QString& condition) const {
    // The expected rows come straight from the database by a separate query, not from a stored
    // copy of the report.
    const HtmlTable table = ReadMainTable(QString::fromUtf8(ReadFile(file)));
    EXPECT_EQ(table.headings, kHeadings);
    const auto expected = fixture::SqliteRows(path("items.db"), ShownRowsSql(condition));
    // An empty report would equal an empty result, so a condition that selects nothing is refused
    // as a test. The sizes are then compared before any row is indexed.
    ASSERT_FALSE(expected.isEmpty());
    ASSERT_EQ(table.rows.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) ASSERT_EQ(table.rows[i], expected[i]) << "row " << i;
  }

  // Not in /tmp, which a test mounts over.
  QTemporaryDir dir_{QStringLiteral("/var/tmp/mainroad-XXXXXX")};
};

TEST_F(MainRoad, HtmlHoldsTheRowsOfTheDatabase) {
  const QStringList before = FolderEntries(dir_.path());
  const ReportRun result = run({"Output[toHTML]", "FileName[" + path("out.html") + "]"});
  ExpectQuietSuccess(result);
  ExpectReportOf(path("out.html"), kStoredCondition);
  // The lists are compared in order, with out.html last; a temporary file left behind would show
  // up as an extra entry.
  EXPECT_EQ(FolderEntries(dir_.path()), QStringList(before) << "out.html");
}

TEST_F(MainRoad, TextsAreEscapedAndKeepTheirCharacters) {
  ExpectQuietSuccess(run({"Output[toHTML]", "FileName[" + path("out.html") + "]"}));
  const QString html = QString::fromUtf8(ReadFile(path("out.html")));

  QString rawTitle;
  EXPECT_EQ(HtmlTitle(html, &rawTitle), QString::fromUtf8(kTitle));
  // The decoded title alone could match even if a bare & had been written, so the raw form is
  // checked as well.
  EXPECT_TRUE(IsEscapedText(rawTitle)) << rawTitle;
  const HtmlTable table = ReadMainTable(html);
  for (const QString& cell : table.rawCells) ASSERT_TRUE(IsEscapedText(cell)) << cell;
  ASSERT_GE(table.rows.size(), 3);
  // Ids 3 and 5 cost 3.2 and 7.25 and drop out, so rows 1, 2 and 3 are ids 2, 4 and 6.
  EXPECT_EQ(table.rows[1][1], "Smith & <Jones> \"Ltd\"");
  EXPECT_EQ(table.rows[2][1], "東京 🙂");
  EXPECT_EQ(table.rows[3][1], "Łódź <b>bold</b>");
}

// where[...] takes the stored selection's place, never narrows it; an empty
// one leaves the stored selection in force.
struct WhereCase {
  const char* name;
  const char* where;
  const char* rowsSql;  // the condition in SQL that selects the rows expected
};
void PrintTo(const WhereCase& c, std::ostream* out) { *out << c.name; }

// The three conditions give different numbers of rows, so they cannot be confused: 8002 below 10,
// 20006 for blanks, where the SQL condition 1 is true for every row, and 12004 for the stored one.
const WhereCase kWhereCases[] = {
    {"ReplacesTheStoredOne", "where[{i.price} < 10]", "price < 10"},
    {"OfBlanksSelectsEverything", "where[   ]", "1"},
    {"EmptyKeepsTheStoredOne", "where[]", kStoredCondition},
};

// MainRoad already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Where : public MainRoad, public testing::WithParamInterface<WhereCase> {};

TEST_P(Where, DecidesTheRows) {
  ExpectQuietSuccess(run({GetParam().where, "Output[toHTML]", "FileName[" + path("out.html") + "]"}));
  ExpectReportOf(path("out.html"), GetParam().rowsSql);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Conditions, Where, testing::ValuesIn(kWhereCases),
                         [](const testing::TestParamInfo<WhereCase>& info) { return std::string(info.param.name); });

TEST_F(MainRoad, FirstOutputDecides) {
  // toWindow stands last, so a program that let later arguments override earlier ones would write
  // no file and fail here.
  const ReportRun result =
      run({"Output[toHTML]", "FileName[" + path("out.html") + "]", "Output[toWindow]"});
  ExpectQuietSuccess(result);
  ExpectReportOf(path("out.html"), kStoredCondition);
}

TEST_F(MainRoad, RelativeFileNameIsTakenFromTheCurrentFolder) {
  ASSERT_TRUE(QDir(dir_.path()).mkdir("work"));
  // mkdir makes one level at a time, so work has to exist before work/sub.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("work/sub"));
  {
    // The block restores the old folder before the file is checked. Report[...] carries a full
    // path, so only the FileName depends on the current folder.
    InFolder inWork(path("work"));
    ExpectQuietSuccess(run({"Output[toHTML]", "FileName[sub/relative.html]"}));
  }
  ExpectReportOf(path("work/sub/relative.html"), kStoredCondition);
}

TEST_F(MainRoad, ExistingFileIsReplacedWhole) {
  const QString out = path("out.html");
  // The old file is 8 MiB of x. Writing over its start without cutting it would leave x's behind a
  // shorter report, which the checks for xxxx and for the closing tag both notice.
  ASSERT_TRUE(fixture::WriteFile(out, QByteArray(8 * 1024 * 1024, 'x')));
  ExpectQuietSuccess(run({"Output[toHTML]", "FileName[" + out + "]"}));
  const QByteArray html = ReadFile(out);
  EXPECT_FALSE(html.contains("xxxx"));
  EXPECT_TRUE(html.trimmed().endsWith("</HTML>")) << html.right(100).toStdString();
  ExpectReportOf(out, kStoredCondition);
}

// /tmp is the run's own there, so the machine's /tmp/reportResult.html is
// never touched.
TEST_F(MainRoad, WithoutFileNameTheDefaultFileIsWritten) {
  const QString kept = path("tmp");
  ASSERT_TRUE(QDir().mkpath(kept));
  // What the run writes to its own /tmp is looked for in kept afterwards. That folder lies under
  // /var/tmp, so the mount does not hide it.
  const std::optional<ReportRun> ran = RunReportOnPrivateFolder(
      QStringLiteral("/tmp"), kept, QStringLiteral("64m"), {"Report[" + path("items.json") + "]", "Output[toHTML]"});
  if (!ran) GTEST_SKIP() << "no tmpfs can be mounted in a mount namespace of its own here";
  ExpectQuietSuccess(*ran);
  ExpectReportOf(kept + "/reportResult.html", kStoredCondition);
}

// Each error ends with the dialog text on standard error and exit code 0,
// and leaves the output's folder as it was: an earlier result untouched,
// no temporary file, no database or folder made.
struct ErrorCase {
  const char* name;
  const char* message;  // text of the error dialog; %1: the test's folder, {file}: the FileName
  // Called after the out folder and its earlier out.html are made, so a case may build on them and
  // may also write files of its own.
  QStringList (*arguments)(const QTemporaryDir& dir);  // the output file is out/out.html
  // An empty string means there is nothing to check.
  const char* mustNotExist;                         // a path in the test's folder the run must not make
  bool unwritableOutputFolder;
};
void PrintTo(const ErrorCase& c, std::ostream* out) { *out << c.name; }

QString In(const QTemporaryDir& dir, const QString& name) { return dir.filePath(name); }
QString ItemsReport(const QTemporaryDir& dir) { return "Report[" + In(dir, "items.json") + "]"; }
QString OutFile(const QTemporaryDir& dir) { return "FileName[" + In(dir, "out/out.html") + "]"; }

// Positions in the messages count from 1. The formula "{i.price} <" has 11 characters, so its end
// is found at character 12.
const ErrorCase kErrorCases[] = {
    {"ReportFileIsNotJson", "Report file %1/bad\u2024json is not valid JSON at line 2, column 15",
     [](const QTemporaryDir& dir) {
       // In the second line the [ is column 13 and the } that cannot follow it is column 15, as
       // the message says.
       fixture::WriteFile(In(dir, "bad.json"), "{\n  \"tables\": [ }\n");
       return QStringList{"Report[" + In(dir, "bad.json") + "]", OutFile(dir)};
     },
     "", false},
    {"FolderDoesNotExist", "Export folder of {file} does not exist",
     [](const QTemporaryDir& dir) {
       return QStringList{ItemsReport(dir), "FileName[" + In(dir, "out/none/out.html") + "]"};
     },
     "out/none", false},
    {"FolderIsAFile", "Export folder of {file} does not exist",
     [](const QTemporaryDir& dir) {
       // out.html is the earlier result, a plain file, used here as if it were a folder; the
       // message is the same as for a missing one.
       return QStringList{ItemsReport(dir), "FileName[" + In(dir, "out/out.html/x.html") + "]"};
     },
     "", false},
    {"FolderCannotBeWritten", "Export file {file} cannot be written",
     [](const QTemporaryDir& dir) { return QStringList{ItemsReport(dir), OutFile(dir)}; }, "", true},
    {"WhereWithSyntaxError",
     "Selection formula is not valid: expected a value but found end of formula at character 12\n"
     "Method: Selection <Send>",
     [](const QTemporaryDir& dir) { return QStringList{ItemsReport(dir), "where[{i.price} <]", OutFile(dir)}; },
     "", false},
    {"DatabaseDoesNotExist", "SQLite database file %1/missing\u2024db does not exist\nMethod: Execute <StartPrintJob>",
     [](const QTemporaryDir& dir) {
       // SQLite by itself creates a missing database file when it opens it, hence missing.db as
       // the path that must not appear.
       return QStringList{ItemsReport(dir), "datasource[" + In(dir, "missing.db") + "]", OutFile(dir)};
     },
     "missing.db", false},
};

class ErrorRoad : public MainRoad, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorRoad, EndsWithTheDialogAndLeavesTheOutputAlone) {
  const ErrorCase& c = GetParam();
  const QString folder = path("out");
  ASSERT_TRUE(QDir().mkpath(folder));
  const QByteArray earlier = "<HTML>an earlier result</HTML>\n";
  ASSERT_TRUE(fixture::WriteFile(folder + "/out.html", earlier));
  const QStringList arguments = c.arguments(dir_) << "Output[toHTML]";
  // Listed after the case's arguments are made, so files a case prepares are not taken for traces
  // of the run.
  const QStringList before = FolderEntries(folder);

  // Optional, so that just the marked case locks the folder, and the lock can be lifted before the
  // end of the test. On a skip its destructor lifts it.
  std::optional<UnwritableFolder> locked;
  if (c.unwritableOutputFolder) {
    locked.emplace(folder);
    if (!locked->holds()) GTEST_SKIP() << "no folder can be made unwritable here";
  }
  const ReportRun result = RunReport(arguments);
  locked.reset();

  const QString err = QString::fromUtf8(result.err);
  EXPECT_FALSE(result.crashed);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
  // Names as the message gives them, their full stops as one-dot leaders.
  QString message = QString::fromUtf8(c.message).replace("%1", QString(dir_.path()).replace(u'.', QChar(0x2024)));
  // mid(9) drops "FileName[" and chopped(1) the closing bracket, which leaves the bare path that
  // {file} stands for.
  for (const QString& argument : arguments)
    if (argument.startsWith("FileName[")) message.replace("{file}", fixture::ShownFileName(argument.mid(9).chopped(1)));
  // The message must start right after the heading line but may go on, so a case need not give the
  // Method line.
  EXPECT_TRUE(err.contains("Fehler\n" + message)) << err;
  EXPECT_TRUE(err.contains("\n\n(Please refer ")) << err;
  EXPECT_EQ(ReadFile(folder + "/out.html"), earlier);
  EXPECT_EQ(FolderEntries(folder), before);
  if (*c.mustNotExist) {
    EXPECT_FALSE(QFile::exists(path(c.mustNotExist))) << c.mustNotExist;
  }
}

INSTANTIATE_TEST_SUITE_P(Errors, ErrorRoad, testing::ValuesIn(kErrorCases),
                         [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

}  // namespace
