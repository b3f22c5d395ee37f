// The real Report through the ODBC drivers of PostgreSQL and MariaDB, on
// the servers that servers_run.sh starts: the rows that text and number
// conditions select, log-ons right and wrong, and no file that a driver's
// logging leaves behind.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "mainroad/html_table.h"
#include "mainroad/report_files.h"
#include "process/run_report.h"
#include "support/odbc_servers.h"

namespace {

using servers::OdbcServer;

const char kItemsSql[] = R"sql(
CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, price NUMERIC(10, 2) NOT NULL,
                    weight DOUBLE PRECISION NOT NULL);
INSERT INTO items VALUES
  (1, 'Anna', 12.5, 0.1), (2, 'anna', 99.95, 1.5), (3, 'Zoë <façade>', 3.2, 0.7), (4, '東京', 250, 2),
  (5, 'Bob', 0.5, 0.3);
CREATE TABLE notes (item_name VARCHAR(40) NOT NULL, note VARCHAR(40) NOT NULL);
INSERT INTO notes VALUES ('Bob', 'Note on Bob'), ('東京', 'Note on Tokyo'), ('Zoë <façade>', 'Note on Zoë');
)sql";

const char kItemsReport[] = R"json({
  "title": "Items",
  "dataSource": { "driver": "QODBC", "server": "@SERVER@" },
  "tables": [ { "name": "items", "alias": "i" } ],
  "fields": [
    { "field": "i.id", "heading": "No", "type": "number" },
    { "field": "i.name", "heading": "Name", "type": "string" },
    { "field": "i.price", "heading": "Price", "type": "currency" },
    { "field": "i.weight", "heading": "Weight", "type": "number" }
  ],
  "sort": [ { "field": "i.id" } ],
  "sections": { "details": { "subreports": [ {
    "name": "Notes",
    "tables": [ { "name": "notes", "alias": "n" } ],
    "fields": [ { "field": "n.note", "heading": "Note", "type": "string" } ],
    "link": { "field": "n.item_name", "mainField": "i.name" }
  } ] } }
})json";

class Items : public testing::Environment {
 public:
  void SetUp() override {
    if (!servers::Started()) return;
    for (const OdbcServer& server : servers::kOdbcServers) ASSERT_TRUE(servers::RunSql(server, kItemsSql));
  }
};
const auto* const kItems = testing::AddGlobalTestEnvironment(new Items);

// The files that psqlODBC's logging writes for Report (its names carry the
// program's), and MariaDB's driver's trace.
QSet<QString> DriverLogs() {
  const QStringList names = QDir(QStringLiteral("/tmp")).entryList({"psqlodbc_*", "mylog_*", "maodbc*"}, QDir::Files);
  QSet<QString> logs;
  for (const QString& name : names)
    if (name.contains(QLatin1String("Report")) || name.startsWith(QLatin1String("maodbc"))) logs.insert(name);
  return logs;
}

class OdbcServerRun {
 protected:
  void prepare(const OdbcServer& server) {
    if (!servers::Started()) GTEST_SKIP() << "run by servers_run.sh";
    logsBefore_ = DriverLogs();
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(fixture::WriteFile(dir_.filePath("items.json"),
                                   fixture::Filled(kItemsReport, {{"SERVER", servers::ConnectionString(server)}})));
  }

  QString outFile() const { return dir_.filePath("out.html"); }

  ReportRun run(const QStringList& arguments) const {
    return RunReport(
        QStringList{"Report[" + dir_.filePath("items.json") + "]", "Output[toHTML]", "FileName[" + outFile() + "]"} +
        arguments);
  }

  ReportRun runAsClerk(const QStringList& arguments) const {
    return run(QStringList{"User[clerk]", "Password[" + servers::Password() + "]"} + arguments);
  }

  // The first column of the rows the report shows.
  QStringList shownIds(const ReportRun& result) const {
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_FALSE(result.err.contains("Fehler")) << result.err.toStdString();
    QStringList ids;
    for (const QStringList& row : ReadMainTable(QString::fromUtf8(fixture::ReadFile(outFile()))).rows)
      ids << row.value(0);
    return ids;
  }

  void expectNoDriverLog() const {
    if (servers::Started()) {
      EXPECT_EQ(DriverLogs() - logsBefore_, QSet<QString>());
    }
  }

  QTemporaryDir dir_;
  QSet<QString> logsBefore_;
};

struct Condition {
  const char* formula;  // for where[...]
  QStringList ids;      // of the rows it selects
};
void PrintTo(const Condition& c, std::ostream* out) { *out << c.formula; }
}  // namespace
namespace servers {
void PrintTo(const OdbcServer& s, std::ostream* out) { *out << s.name; }
}  // namespace servers
namespace {

// Texts reach the server as they are, whatever its collation makes of them.
const Condition kConditions[] = {
    {R"({i.name} = "Anna")", {"1"}},
    {R"({i.name} = "東京")", {"4"}},
    {R"({i.name} = "Bob" or {i.name} = "anna")", {"2", "5"}},
    {R"({i.name} like "*façade*")", {"3"}},
    {R"({i.name} startswith "An")", {"1"}},
    {R"({i.price} > 200 or {i.name} = "Anna")", {"1", "4"}},
    {R"({i.price} < 1 and not ({i.name} = "Anna"))", {"5"}},
    // Numbers are calculated in double precision, as row by row, and a
    // fraction against an integer column is no error.
    {R"({i.weight} * 10 = 1)", {"1"}},
    {R"({i.weight} * 3 = 0.30000000000000004)", {"1"}},
    {R"({i.id} = 2.5)", {}},
    {R"({i.id} < 2.5)", {"1", "2"}},
};

class OdbcServerCondition : public OdbcServerRun,
                            public testing::TestWithParam<std::tuple<OdbcServer, Condition>> {
 protected:
  void SetUp() override { prepare(std::get<0>(GetParam())); }
  void TearDown() override { expectNoDriverLog(); }
};

TEST_P(OdbcServerCondition, SelectsTheRowsItNames) {
  const Condition& c = std::get<1>(GetParam());
  EXPECT_EQ(shownIds(runAsClerk({QString("where[") + c.formula + "]"})), c.ids);
}

std::string ServerName(const OdbcServer& server) { return server.name; }

INSTANTIATE_TEST_SUITE_P(Servers, OdbcServerCondition,
                         testing::Combine(testing::ValuesIn(servers::kOdbcServers), testing::ValuesIn(kConditions)),
                         [](const auto& info) {
                           return ServerName(std::get<0>(info.param)) + "_" + std::to_string(info.index);
                         });

// A subreport linked by a text field finds its rows by the main row's text.
class OdbcServerLink : public OdbcServerRun, public testing::TestWithParam<OdbcServer> {
 protected:
  void SetUp() override { prepare(GetParam()); }
};

TEST_P(OdbcServerLink, TextLinkSelectsTheSubreportsRows) {
  const ReportRun result = runAsClerk({});
  EXPECT_EQ(shownIds(result), QStringList({"1", "2", "3", "4", "5"}));
  const QString html = HtmlDecoded(QString::fromUtf8(fixture::ReadFile(outFile())));
  for (const char* note : {"Note on Bob", "Note on Tokyo", "Note on Zoë"}) EXPECT_TRUE(html.contains(note)) << note;
}

INSTANTIATE_TEST_SUITE_P(Servers, OdbcServerLink, testing::ValuesIn(servers::kOdbcServers),
                         [](const auto& info) { return ServerName(info.param); });

// A log-on on each server: the clerk's own, and refused ones that end on
// the error road and never show the password given.
struct LogOnCase {
  const char* name;
  const char* user;
  QString password;  // "@" stands for the clerk's own
  const char* message;  // "" for a log-on that works
};
void PrintTo(const LogOnCase& c, std::ostream* out) { *out << c.name; }

const char kRefused[] = "Log-on to the database refused for the given user and password\nMethod: Execute <StartPrintJob>";

const LogOnCase kLogOnCases[] = {
    {"Right", "clerk", "@", ""},
    {"WrongPassword", "clerk", "Wrong-Pw-4711", kRefused},
    {"WrongUser", "intruder", "@", kRefused},
    {"NoPassword", "clerk", "", kRefused},
    {"PasswordWithConnectionStringSyntax", "clerk", "se;{c}r et", "Log-on password holds one of ; { }"},
    {"PasswordClosingItsBraces", "clerk", "x};UID=root;PWD={", "Log-on password holds one of ; { }"},
};

class OdbcServerLogOn : public OdbcServerRun, public testing::TestWithParam<std::tuple<OdbcServer, LogOnCase>> {
 protected:
  void SetUp() override { prepare(std::get<0>(GetParam())); }
  void TearDown() override { expectNoDriverLog(); }
};

TEST_P(OdbcServerLogOn, RunsOrIsRefusedWithoutShowingThePassword) {
  const LogOnCase& c = std::get<1>(GetParam());
  const QString password = c.password == "@" ? servers::Password() : c.password;
  QStringList arguments{QString("User[") + c.user + "]"};
  if (!password.isEmpty()) arguments << "Password[" + password + "]";
  const ReportRun result = run(arguments);
  const QString err = QString::fromUtf8(result.err);
  if (!*c.message) {
    EXPECT_EQ(shownIds(result), QStringList({"1", "2", "3", "4", "5"}));
  } else {
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(err.contains("Fehler\n")) << err;
    EXPECT_TRUE(err.contains(c.message)) << err;
    EXPECT_FALSE(QFile::exists(outFile()));
  }
  if (!password.isEmpty()) {
    EXPECT_FALSE(err.contains(password)) << err;
  }
  EXPECT_FALSE(err.contains(servers::Password())) << err;
}

INSTANTIATE_TEST_SUITE_P(Servers, OdbcServerLogOn,
                         testing::Combine(testing::ValuesIn(servers::kOdbcServers), testing::ValuesIn(kLogOnCases)),
                         [](const auto& info) {
                           return ServerName(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
