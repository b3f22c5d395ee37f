// The shop report on a PostgreSQL server (started by postgres_run.sh): the
// same rows as on SQLite, and log-on failures that never show the password.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/data/connection.h"
#include "engine/job/report_run.h"
#include "engine/output/html_sink.h"
#include "engine/report/engine_error.h"
#include "engine/report/report_reader.h"
#include "rpe.h"
#include "engine_fixtures.h"

using namespace rpe;
using namespace engine_test;

namespace {

// Runs the shop report against a live PostgreSQL server and compares the HTML rows or the error
// text. SetUp takes the server and password from the environment and skips the test when no server
// is given. ParseAndKeep must come before logOn, because logOn walks the sections of the parsed
// report. After that, run gives the HTML, and failure gives the error text while checking that the
// password is not in it.
class NoMonitor : public RunMonitor {
 public:
  void progress(qint64, qint64) override {}
  bool cancelled() override { return false; }
};

class PostgresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = qEnvironmentVariable("REPORT_PG_SERVER");
    password_ = qEnvironmentVariable("REPORT_PG_PASSWORD");
    // A skip in SetUp also keeps the test body from running, so the tests never see an unset
    // report_.
    if (server_.isEmpty()) GTEST_SKIP() << "run by postgres_run.sh";
    QByteArray json = ShopReport(server_);
    // QByteArray::replace does nothing when the text is not found, so the first string has to
    // match the spelling in ShopReport exactly.
    json.replace(R"("driver": "QSQLITE")", R"("driver": "QPSQL", "database": "shop", "user": "clerk")");
    ParseAndKeep(json);
  }

  void ParseAndKeep(const QByteArray& json) {
    report_ = ParseReport(json, dir_.filePath(QStringLiteral("shop.json")));
    // The input holds a plain pointer, so report_ must keep the definition alive through each run.
    // Parsing again replaces both together.
    input_.report = report_.get();
    input_.job = 1;
    input_.main.selectionFormula = report_->data.selectionFormula;
    input_.parameterValue = [](const ParameterDefinition& p) { return p.defaultValue; };
  }

  // Lays the same log-on over the main report and each subreport, found by name. A null user
  // leaves the stored one, clerk, in force.
  void logOn(const QString& user, const QString& password) {
    input_.main.logOn = LogOn{QString(), QString(), user, password};
    for (const Section& section : report_->sections)
      for (const SubreportDefinition& sub : section.subreports)
        input_.subreports[sub.name] = PartSettings{input_.main.logOn, sub.data.selectionFormula, true};
  }

  QString run() {
    // Each run uses the same file name, so the text is read back before the next run.
    const QString file = dir_.filePath(QStringLiteral("out.html"));
    HtmlSink sink(file);
    NoMonitor monitor;
    RunReport(input_, sink, monitor);
    return ReadFile(file);
  }

  QString failure() {
    try {
      run();
    } catch (const EngineError& error) {
      // The refusal test logs on with password_ plus "wrong", which still contains password_, so
      // this check covers that attempt too.
      EXPECT_FALSE(error.text().contains(password_)) << error.text().toStdString();
      return error.text();
    }
    return QStringLiteral("(ran)");
  }

  QTemporaryDir dir_;
  QString server_, password_;
  std::shared_ptr<const ReportDefinition> report_;
  RunInput input_;
};

TEST_F(PostgresTest, RowsAreTheSameAsOnSQLite) {
  logOn(QString(), password_);
  const QString html = run();
  EXPECT_EQ(HtmlRows(html, 0), (QVector<QStringList>{{"10", "Anna <Admin>", "2024-01-05", "12.50", "True"},
                                                     {"11", "Bob & \"Sons\"", "2024-02-10", "99.95", "False"},
                                                     {"12", "Anna <Admin>", "2024-03-15", "250.00", "True"},
                                                     {"14", "Bob & \"Sons\"", "2024-04-01", "40.00", "True"}}));
  EXPECT_EQ(HtmlRows(html, 1), (QVector<QStringList>{{"Tea", "2"}, {"Cup", "1"}}));
}

// The server decides these; an integer column against a fraction or a
// number past its range selects what the formula selects row by row.
TEST_F(PostgresTest, NumbersAgainstAnIntegerColumnSelectExactly) {
  logOn(QString(), password_);
  // 11.5 must not be rounded to a whole id: equality finds nothing, "greater" starts at 12, and
  // the list matches only 13. 2147483648 is one more than a 32-bit integer can hold and 1e10 lies
  // far beyond, yet all five orders must be selected rather than the query failing.
  const std::pair<const char*, QStringList> cases[] = {
      {"{o.id} = 11.5", {}},
      {"{o.id} > 11.5", {"12", "13", "14"}},
      {"{o.id} in [11.5, 13]", {"13"}},
      {"{o.id} < 1e10 and {o.id} <> 2147483648", {"10", "11", "12", "13", "14"}},
  };
  for (const auto& [formula, ids] : cases) {
    // Takes the place of the stored formula, so order 13, which is missing from the rows of the
    // test above, can show up here.
    input_.main.selectionFormula = QString::fromUtf8(formula);
    QStringList shown;
    for (const QStringList& row : HtmlRows(run(), 0)) shown << row.first();
    EXPECT_EQ(shown, ids) << formula;
  }
}

TEST_F(PostgresTest, RefusedLogOnNamesTheUserNotThePassword) {
  logOn(QString(), password_ + QStringLiteral("wrong"));
  EXPECT_EQ(failure(), QStringLiteral("Log-on to the database refused for the given user and password. User: clerk"));
  logOn(QStringLiteral("nobody"), password_);
  EXPECT_EQ(failure(), QStringLiteral("Log-on to the database refused for the given user and password. User: nobody"));
}

TEST_F(PostgresTest, MissingDatabaseIsNamed) {
  QByteArray json = ShopReport(server_);
  json.replace(R"("driver": "QSQLITE")", R"("driver": "QPSQL", "database": "no_shop", "user": "clerk")");
  // Replaces the report that SetUp parsed. The log-on follows, as it is built from the new
  // report's subreports.
  ParseAndKeep(json);
  logOn(QString(), password_);
  EXPECT_EQ(failure(), QStringLiteral("Database does not exist on the server. Database: no_shop"));
}

}  // namespace
