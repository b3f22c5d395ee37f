// The real Report on an ODBC data source: a SQLite database file reached
// through the SQLite ODBC driver, named by the caller's datasource[...].
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cctype>

#include "mainroad/html_table.h"
#include "mainroad/report_files.h"
#include "process/run_report.h"

namespace {

// Each row has a purpose: 2 carries a quote and an SQL statement in its name, 3 has markup and
// accents, 4 is the only one dated before 2024, and 5 costs 0.5 and so falls outside the stored
// formula.
const char kItemsSql[] = R"sql(
CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, price REAL NOT NULL, added TEXT NOT NULL);
INSERT INTO items VALUES
  (1, 'Plain', 12.5, '2024-01-05'), (2, 'O''Brien; DROP TABLE items; --', 99.95, '2024-02-10'),
  (3, 'Zoë <façade> & "Co"', 3.2, '2024-02-29'), (4, '東京', 250, '2023-12-31'), (5, 'Cheap', 0.5, '2024-04-01');
)sql";

// The stored data source is another, empty database: rows show only when the
// caller's datasource[...] is used.
const char kItemsReport[] = R"json({
  "title": "Items",
  "dataSource": { "driver": "QODBC", "server": "DRIVER=SQLite3;DATABASE=@STORED@" },
  "tables": [ { "name": "items", "alias": "i" } ],
  "fields": [
    { "field": "i.id", "heading": "No", "type": "number" },
    { "field": "i.name", "heading": "Name", "type": "string" },
    { "field": "i.price", "heading": "Price", "type": "currency" },
    { "field": "i.added", "heading": "Added", "type": "date" }
  ],
  "sort": [ { "field": "i.id" } ],
  "selectionFormula": "{i.price} >= 1"
})json";

// The expected rows come from the same database by a separate path. printf gives prices the two
// decimals of the report, 12.5 becoming 12.50, and the order follows the report's sort on i.id,
// since rows are compared in sequence.
QString ShownRowsSql(const QString& condition) {
  return "SELECT id, name, printf('%.2f', price), added FROM items WHERE " + condition + " ORDER BY id";
}

// One row with the count and each id and name; a dropped table or a changed name would make it
// differ between two readings.
const char kContentSql[] = "SELECT count(*), group_concat(id || ':' || name) FROM items";

class Odbc : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(fixture::MakeSqliteDatabase(database(), kItemsSql));
    // The columns match those of items.db, so a query on this database finds the table but no
    // rows.
    ASSERT_TRUE(fixture::MakeSqliteDatabase(dir_.filePath("stored.db"), "CREATE TABLE items (id INTEGER, name TEXT, "
                                                                         "price REAL, added TEXT);"));
    ASSERT_TRUE(fixture::WriteFile(dir_.filePath("items.json"),
                                   fixture::Filled(kItemsReport, {{"STORED", dir_.filePath("stored.db")}})));
  }

  QString database() const { return dir_.filePath("items.db"); }
  QString outFile() const { return dir_.filePath("out.html"); }

  // The test's own arguments follow the four that every run needs, so a call with an empty list
  // runs the report with its stored formula.
  ReportRun run(const QStringList& arguments) const {
    return RunReport(QStringList{"Report[" + dir_.filePath("items.json") + "]",
                                 "datasource[DRIVER=SQLite3;DATABASE=" + database() + "]", "Output[toHTML]",
                                 "FileName[" + outFile() + "]"} +
                     arguments);
  }

  // The condition is plain SQL for the rows that the run should have shown. An exit code of 0 is
  // not enough to prove success, so the error output is also searched for "Fehler" before the
  // result file is read.
  void expectRows(const ReportRun& result, const QString& condition) const {
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.out.isEmpty());
    ASSERT_FALSE(result.err.contains("Fehler")) << result.err.toStdString();
    const auto expected = fixture::SqliteRows(database(), ShownRowsSql(condition));
    // Without this, a condition that matches nothing would let an empty report pass.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(ReadMainTable(QString::fromUtf8(fixture::ReadFile(outFile()))).rows, expected);
  }

  QTemporaryDir dir_;
};

TEST_F(Odbc, RunsOnTheCallersDataSource) { expectRows(run({}), "price >= 1"); }

TEST_F(Odbc, ConditionsSelectThroughTheDriver) {
  const auto before = fixture::SqliteRows(database(), kContentSql);
  // The apostrophe and the semicolon must stay part of the value: the name picks row 2, and the
  // date picks row 4, added on 2023-12-31.
  expectRows(run({R"(where[{i.name} = "O'Brien; DROP TABLE items; --" or {i.added} < #2024-01-01#])"}),
             "id IN (2, 4)");
  // The caller's condition replaces the stored formula and is not added to it: row 5 costs 0.5 and
  // appears here, although the stored formula asks for at least 1.
  expectRows(run({R"(where[{i.name} like "*<façade>*" or {i.price} < 1])"}), "id IN (3, 5)");
  EXPECT_EQ(fixture::SqliteRows(database(), kContentSql), before);
}

// Values that tried to reach the connection string as attributes of their own.
struct Smuggled {
  const char* what;
  QStringList arguments;  // @LIB@ stands for a library that leaves a mark when loaded
  const char* message;
};
void PrintTo(const Smuggled& c, std::ostream* out) { *out << c.what; }

class OdbcSmuggled : public Odbc, public testing::WithParamInterface<Smuggled> {};

TEST_P(OdbcSmuggled, IsRefusedBeforeTheDriverLoadsAnything) {
  const QString mark = dir_.filePath("loaded");
  QStringList arguments;
  for (const QString& argument : GetParam().arguments)
    arguments << QString(argument).replace("@LIB@", LOADED_MARK_LIBRARY).replace("@DB@", database());
  QProcessEnvironment env;
  env.insert("LOADED_MARK", mark);
  const ReportRun result = RunReport(QStringList{"Report[" + dir_.filePath("items.json") + "]", "Output[toHTML]",
                                                 "FileName[" + outFile() + "]"} +
                                         arguments,
                                     {}, {}, env);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_FALSE(QFile::exists(mark)) << "the driver loaded the caller's library";
  EXPECT_TRUE(result.err.contains(GetParam().message)) << result.err.toStdString();
  EXPECT_FALSE(result.err.contains("cret")) << "the password was shown";
  EXPECT_FALSE(QFile::exists(outFile()));
}

const char kDataSource[] = "datasource[DRIVER=SQLite3;DATABASE=@DB@]";

INSTANTIATE_TEST_SUITE_P(
    Values, OdbcSmuggled,
    testing::Values(
        Smuggled{"password closing its braces", {kDataSource, "Password[se};cret;LoadExt=@LIB@;X={]"},
                 "Log-on password holds one of ; { }"},
        Smuggled{"user closing its braces", {kDataSource, "User[u};LoadExt=@LIB@;X={]"}, "Log-on user holds one of"},
        Smuggled{"password with a semicolon", {kDataSource, "Password[se;cret;LoadExt=@LIB@]"},
                 "Log-on password holds one of"},
        Smuggled{"extension in the data source", {"datasource[DRIVER=SQLite3;DATABASE=@DB@;LoadExt=@LIB@]"},
                 "ODBC connection string may not hold the attribute LOADEXT"},
        Smuggled{"extension inside braces", {"datasource[DRIVER=SQLite3;DATABASE=@DB@;X={;loadext=@LIB@}]"},
                 "ODBC connection string may not hold the attribute LOADEXT"},
        Smuggled{"driver given as a library path", {"datasource[DRIVER=@LIB@;DATABASE=@DB@]"},
                 "ODBC connection string names its driver by a file path"},
        Smuggled{"file data source", {"datasource[/tmp/x.dsn]"}, "ODBC data source may not be a file DSN"}),
    [](const auto& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) name += std::isalnum(c) ? c : '_';
      return name;
    });

TEST_F(Odbc, StoredDataSourceAskingForAnExtensionIsRefused) {
  const QString mark = dir_.filePath("loaded");
  ASSERT_TRUE(fixture::WriteFile(
      dir_.filePath("ext.json"),
      fixture::Filled(kItemsReport, {{"STORED", database() + ";LoadExt=" + QString(LOADED_MARK_LIBRARY)}})));
  QProcessEnvironment env;
  env.insert("LOADED_MARK", mark);
  const ReportRun result = RunReport(
      {"Report[" + dir_.filePath("ext.json") + "]", "Output[toHTML]", "FileName[" + outFile() + "]"}, {}, {}, env);
  EXPECT_FALSE(QFile::exists(mark)) << "the driver loaded the report's library";
  EXPECT_TRUE(result.err.contains("ODBC connection string may not hold the attribute LOADEXT"))
      << result.err.toStdString();
}

}  // namespace
