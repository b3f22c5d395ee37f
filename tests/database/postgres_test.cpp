// The real Report on a PostgreSQL server (started by postgres_run.sh) with
// the log-on from its command line: the rows of the database, refused
// log-ons that never show the password, and conditions that try to break
// out of the SQL.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "mainroad/html_table.h"
#include "mainroad/report_files.h"
#include "process/run_report.h"

namespace {

// The stored formula keeps orders 10, 11, 12 and 14 and drops 13 (7.25) and 15 (3.10). Customers 2
// and 3 have SQL fragments as real names, so a condition naming them must find them as text. The
// value in secrets is searched for in the reports later.
const char kShopSql[] = R"sql(
CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER NOT NULL REFERENCES customers (id),
                     placed DATE NOT NULL, total NUMERIC(10, 2) NOT NULL, paid BOOLEAN NOT NULL);
CREATE TABLE secrets (id INTEGER PRIMARY KEY, secret TEXT NOT NULL);
INSERT INTO customers VALUES
  (1, 'Anna <Admin>'), (2, 'x'' OR ''1''=''1'), (3, 'Bob''s; DROP TABLE orders; --'), (4, 'Zoë & Søn');
INSERT INTO orders VALUES
  (10, 1, '2024-01-05', 12.50, true), (11, 2, '2024-02-10', 99.95, false), (12, 3, '2024-03-15', 250, true),
  (13, 4, '2023-12-31', 7.25, false), (14, 2, '2024-04-01', 40, true), (15, 1, '2024-04-02', 3.10, true);
INSERT INTO secrets VALUES (1, 'TOP-SECRET-VALUE');
)sql";

// The stored server and user are wrong on purpose: the run works only
// with the caller's log-on.
const char kShopReport[] = R"json({
  "title": "Orders",
  "dataSource": { "driver": "QPSQL", "server": "127.0.0.1:1", "database": "shop", "user": "nobody" },
  "tables": [ { "name": "orders", "alias": "o" }, { "name": "customers", "alias": "c" } ],
  "links": [ { "from": "o.customer_id", "to": "c.id" } ],
  "fields": [
    { "field": "o.id", "heading": "Order", "type": "number" },
    { "field": "c.name", "heading": "Customer", "type": "string" },
    { "field": "o.placed", "heading": "Placed", "type": "date" },
    { "field": "o.total", "heading": "Total", "type": "currency" },
    { "field": "o.paid", "heading": "Paid", "type": "boolean" }
  ],
  "sort": [ { "field": "o.id" } ],
  "selectionFormula": "{o.total} >= 10"
})json";

// The rows the report shows for a condition, formatted as it shows them.
QString ShownRowsSql(const QString& condition) {
  // to_char and CASE turn dates, amounts and booleans into the report's own text, such as 250 into
  // 250.00 and true into True, so that the rows can be compared cell by cell.
  return "SELECT o.id, c.name, to_char(o.placed, 'YYYY-MM-DD'), to_char(o.total, 'FM999990.00'), "
         "CASE WHEN o.paid THEN 'True' ELSE 'False' END "
         "FROM orders o JOIN customers c ON c.id = o.customer_id WHERE " +
         condition + " ORDER BY o.id";
}

// Everything the database holds, to see that a run changed nothing.
const char kContentSql[] =
    "SELECT 'tables', count(*)::text FROM pg_tables WHERE schemaname = 'public' "
    "UNION ALL SELECT 'customers', string_agg(id || ':' || name, ',' ORDER BY id) FROM customers "
    "UNION ALL SELECT 'orders', string_agg(id || ':' || total, ',' ORDER BY id) FROM orders "
    "UNION ALL SELECT 'secrets', count(*)::text FROM secrets";

// An unset variable gives an empty port, which is the sign for the environment and the fixture
// below to leave the server alone.
QString Port() { return qEnvironmentVariable("REPORT_PG_PORT"); }
QString Password() { return qEnvironmentVariable("REPORT_PG_PASSWORD"); }

// Runs SQL as the clerk; the rows of its last statement in `rows`.
bool Psql(const QString& sql, QVector<QStringList>* rows, QString* error) {
  QProcess psql;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Handing the password over in the environment keeps it out of the argument list and stops psql
  // from prompting for it.
  env.insert("PGPASSWORD", Password());
  psql.setProcessEnvironment(env);
  // -X leaves the user's start-up file out, and -q, -A and -t reduce the output to bare rows. The
  // control characters between fields and rows do not occur in the shop's data, so commas or bars
  // in a name cannot split a cell. ON_ERROR_STOP turns a failed statement into a non-zero exit
  // code.
  psql.start("psql", {"-X", "-q", "-A", "-t", "-v", "ON_ERROR_STOP=1", "-F", "\x1f", "-R", "\x1e", "-h",
                      "127.0.0.1", "-p", Port(), "-U", "clerk", "-d", "shop"});
  psql.write(sql.toUtf8());
  // psql reads its statements until the end of its input; without this it would go on waiting, and
  // so would the wait below, which has no time limit.
  psql.closeWriteChannel();
  psql.waitForFinished(-1);
  *error = QString::fromUtf8(psql.readAllStandardError());
  if (psql.exitStatus() != QProcess::NormalExit || psql.exitCode() != 0) return false;
  if (rows) {
    rows->clear();
    const QString output = QString::fromUtf8(psql.readAllStandardOutput()).trimmed();
    // A query without rows gives an empty text, and SkipEmptyParts makes that an empty list and
    // not one row with one empty cell.
    for (const QString& row : output.split("\x1e", Qt::SkipEmptyParts)) *rows << row.split("\x1f");
  }
  return true;
}

// The semicolon is added here, so callers pass the statement without one. A failed query marks the
// test as failed but still returns an empty list.
QVector<QStringList> Query(const QString& sql) {
  QVector<QStringList> rows;
  QString error;
  EXPECT_TRUE(Psql(sql + ";", &rows, &error)) << error;
  return rows;
}

// The shop's tables, made once for the whole program.
class ShopTables : public testing::Environment {
 public:
  // Runs before the first test. The statements create tables without checking for existing ones,
  // so they need a database that does not have them yet.
  void SetUp() override {
    if (Port().isEmpty()) return;
    QString error;
    ASSERT_TRUE(Psql(kShopSql, nullptr, &error)) << error;
  }
};
// Registration happens while the program's globals are set up, ahead of the test run. GoogleTest
// takes ownership of the object, so it must not be deleted here.
const auto* const kShopTables = testing::AddGlobalTestEnvironment(new ShopTables);

class Shop : public testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, and this holds for the
    // parameterised fixtures derived from Shop.
    if (Port().isEmpty()) GTEST_SKIP() << "run by postgres_run.sh";
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(fixture::WriteFile(dir_.filePath("shop.json"), kShopReport));
  }

  static QString Server() { return "127.0.0.1:" + Port(); }

  QString outFile() const { return dir_.filePath("out.html"); }

  // No user or password is among the fixed arguments, so each test states its own log-on. A
  // password file on the machine could otherwise let the NoPassword case succeed.
  ReportRun run(const QStringList& arguments) const {
    QProcessEnvironment env;
    env.insert("PGPASSFILE", dir_.filePath("no-password-file"));  // the client's own file stays out
    return RunReport(QStringList{"Report[" + dir_.filePath("shop.json") + "]", "datasource[" + Server() + "]",
                                 "Output[toHTML]", "FileName[" + outFile() + "]"} +
                         arguments,
                     {}, {}, env);
  }

  QTemporaryDir dir_;
};

TEST_F(Shop, RunsWithTheCallersLogOn) {
  const ReportRun result = run({"User[clerk]", "Password[" + Password() + "]"});
  const QString err = QString::fromUtf8(result.err);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.out.isEmpty());
  ASSERT_FALSE(err.contains("Fehler")) << err;
  EXPECT_FALSE(err.contains(Password())) << err;

  const QByteArray html = fixture::ReadFile(outFile());
  // The password must not reach the report either, so the result file is searched as well as the
  // error output.
  EXPECT_FALSE(html.contains(Password().toUtf8()));
  const auto expected = Query(ShownRowsSql("o.total >= 10"));
  // The four are orders 10, 11, 12 and 14. The fixed number guards against a failed or empty query
  // that would agree with an empty report.
  ASSERT_EQ(expected.size(), 4);
  EXPECT_EQ(ReadMainTable(QString::fromUtf8(html)).rows, expected);
}

// A refused log-on ends on the error road, and nothing shows the password given.
struct RefusedCase {
  const char* name;
  const char* user;
  QString password;  // "@" stands for the clerk's own
  const char* message;
};
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// Four of the cases share this text, so the message does not tell whether the user or the password
// was wrong.
const char kRefused[] = "Log-on to the database refused for the given user and password\nMethod: Execute <StartPrintJob>";

// The user in UserWithConnectionOptions closes a quoted value and adds a database name; it has to
// be taken whole as a user name and refused like any unknown one. The 128 letters exceed the limit
// of 127 bytes by one, and that value is turned down under Connect, not under Execute.
const RefusedCase kRefusedCases[] = {
    {"WrongPassword", "clerk", "Wrong-Pw-4711", kRefused},
    {"WrongUser", "intruder", "@", kRefused},
    {"UserWithConnectionOptions", "clerk' dbname='postgres", "@", kRefused},
    {"NoPassword", "clerk", "", kRefused},
    {"PasswordOver127Bytes", "clerk", QString(128, 'k'), "Log-on value too long (at most 127 bytes)\nMethod: Connect <Send>"},
};

class RefusedLogOn : public Shop, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedLogOn, EndsOnTheErrorRoadWithoutThePassword) {
  const RefusedCase& c = GetParam();
  const QString password = c.password == "@" ? Password() : c.password;
  const QByteArray earlier = "<HTML>an earlier result</HTML>\n";
  // The earlier result has to be there before the run, because the test checks that a refused run
  // leaves the existing file byte for byte as it was.
  ASSERT_TRUE(fixture::WriteFile(outFile(), earlier));
  QStringList arguments{QString("User[") + c.user + "]"};
  // An empty password means that the argument is left out altogether, not passed as empty
  // brackets.
  if (!password.isEmpty()) arguments << "Password[" + password + "]";
  const ReportRun result = run(arguments);
  const QString err = QString::fromUtf8(result.err);

  // A refused run still ends with exit code 0; the failure can be told only from the error output.
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.out.isEmpty());
  EXPECT_TRUE(err.contains("Fehler\n")) << err;
  EXPECT_TRUE(err.contains(c.message)) << err;
  EXPECT_EQ(fixture::ReadFile(outFile()), earlier);
  // Every text contains the empty string, so without this condition the NoPassword case would
  // always fail.
  if (!password.isEmpty()) {
    EXPECT_FALSE(err.contains(password)) << err;
  }
  // Needed besides the check above, since the password given may differ from the clerk's own.
  EXPECT_FALSE(err.contains(Password())) << err;
}

INSTANTIATE_TEST_SUITE_P(LogOns, RefusedLogOn, testing::ValuesIn(kRefusedCases),
                         [](const testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// Conditions written to break out of the SQL: each either selects just the
// rows that the same condition selects in plain SQL, or is refused as a
// formula; the database stays as it was either way.
struct BreakOutCase {
  const char* name;
  const char* condition;  // for where[...]
  const char* sql;        // the rows it must select; "" when the formula is to be refused
};
void PrintTo(const BreakOutCase& c, std::ostream* out) { *out << c.name; }

// In the first row the whole of x' OR '1'='1 is a value and equals the name of customer 2, so
// orders 11 and 14 are expected; read as SQL it would match every order. The rows with "false" are
// valid formulas that match no name. The last five go on after a complete condition and must fail
// as formulas.
const BreakOutCase kBreakOutCases[] = {
    {"QuoteInDoubleQuotes", R"({c.name} = "x' OR '1'='1")", "c.id = 2"},
    {"DoubledQuotes", R"({c.name} = 'x'' OR ''1''=''1')", "c.id = 2"},
    {"SemicolonInAString", R"({c.name} = "Bob's; DROP TABLE orders; --")", "c.id = 3"},
    {"PatternWithSql", R"({c.name} like "*'s; DROP TABLE orders*")", "c.id = 3"},
    {"UnionInAString", R"({c.name} = "' UNION SELECT id, secret FROM secrets --")", "false"},
    {"BackslashQuote", R"({c.name} = "\' OR 1=1 --")", "false"},
    {"StatementAfterTheCondition", "{o.id} = 10; DROP TABLE orders", ""},
    {"LineComment", "{o.id} = 10 -- or 1 = 1", ""},
    {"BlockComment", "{o.id} = 10 /* */ or 1 = 1", ""},
    {"UnionAfterTheCondition", "{o.id} = 10 UNION SELECT id, secret, null, null, null FROM secrets", ""},
    {"ClosingParenthesis", "({o.id} = 10) or 1 = 1) --", ""},
};

class BreakOut : public Shop, public testing::WithParamInterface<BreakOutCase> {};

TEST_P(BreakOut, SelectsNothingUnintendedAndChangesNothing) {
  const BreakOutCase& c = GetParam();
  // Read before the run and again at the end, so that a dropped table, a changed name or a changed
  // total shows up as a difference.
  const auto before = Query(kContentSql);
  const ReportRun result = run({"User[clerk]", "Password[" + Password() + "]", QString("where[") + c.condition + "]"});
  const QString err = QString::fromUtf8(result.err);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_TRUE(result.out.isEmpty());

  // A non-empty sql means that the formula is valid and a report is due, even when "false" makes
  // its table empty.
  if (*c.sql) {
    ASSERT_FALSE(err.contains("Fehler")) << err;
    const QString html = QString::fromUtf8(fixture::ReadFile(outFile()));
    EXPECT_EQ(ReadMainTable(html).rows, Query(ShownRowsSql(c.sql)));
    EXPECT_FALSE(html.contains("TOP-SECRET-VALUE"));
  } else {
    EXPECT_TRUE(err.contains("Fehler\n")) << err;
    // The method name shows that the formula was turned down as a selection and did not fail later
    // as a database error.
    EXPECT_TRUE(err.contains("\nMethod: Selection <Send>")) << err;
    // Each test has a folder of its own and nothing was written there beforehand, so a file here
    // could come only from this run.
    EXPECT_FALSE(QFile::exists(outFile()));
  }
  EXPECT_EQ(Query(kContentSql), before);
}

INSTANTIATE_TEST_SUITE_P(Conditions, BreakOut, testing::ValuesIn(kBreakOutCases),
                         [](const testing::TestParamInfo<BreakOutCase>& info) { return std::string(info.param.name); });

}  // namespace
