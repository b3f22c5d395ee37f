// The real Report through the ODBC drivers of PostgreSQL and MariaDB, on
// the servers that servers_run.sh starts: the rows that text and number
// conditions select.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "mainroad/html_table.h"
#include "mainroad/report_files.h"
#include "process/run_report.h"
#include "support/odbc_servers.h"

namespace {

using servers::OdbcServer;

const char kItemsSql[] = R"sql(
CREATE TABLE items (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL, price NUMERIC(10, 2) NOT NULL);
INSERT INTO items VALUES
  (1, 'Anna', 12.5), (2, 'anna', 99.95), (3, 'Zoë <façade>', 3.2), (4, '東京', 250), (5, 'Bob', 0.5);
)sql";

const char kItemsReport[] = R"json({
  "title": "Items",
  "dataSource": { "driver": "QODBC", "server": "@SERVER@" },
  "tables": [ { "name": "items", "alias": "i" } ],
  "fields": [
    { "field": "i.id", "heading": "No", "type": "number" },
    { "field": "i.name", "heading": "Name", "type": "string" },
    { "field": "i.price", "heading": "Price", "type": "currency" }
  ],
  "sort": [ { "field": "i.id" } ]
})json";

class Items : public testing::Environment {
 public:
  void SetUp() override {
    if (!servers::Started()) return;
    for (const OdbcServer& server : servers::kOdbcServers) ASSERT_TRUE(servers::RunSql(server, kItemsSql));
  }
};
const auto* const kItems = testing::AddGlobalTestEnvironment(new Items);

class OdbcServerRun {
 protected:
  void prepare(const OdbcServer& server) {
    if (!servers::Started()) GTEST_SKIP() << "run by servers_run.sh";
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

  QTemporaryDir dir_;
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
};

class OdbcServerCondition : public OdbcServerRun,
                            public testing::TestWithParam<std::tuple<OdbcServer, Condition>> {
 protected:
  void SetUp() override { prepare(std::get<0>(GetParam())); }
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

}  // namespace
