// Where a report part connects: the stored data source with the log-on laid
// over it; refusals that never show the password.
#include <QDir>
#include <gtest/gtest.h>

#include "engine/data/connection.h"
#include "engine/data/log_on.h"
#include "engine/data/odbc_attributes.h"
#include "engine/report/engine_error.h"
#include "rpe.h"
#include "engine_fixtures.h"

using namespace rpe;

namespace {

// Checks how a stored data source and an optional log-on merge into one connection target, and
// what text a failed connection gives. Reports built by hand go through ResolveTarget and the
// resulting fields are compared. The connection tests go through a helper that turns the thrown
// EngineError into its text, so that a message can be compared as a whole. The last test hands
// connection strings and log-on values to the ODBC checks and expects no exception.
ReportDefinition StoredSource(SqlDriver driver, const QString& server) {
  ReportDefinition report;
  report.filePath = QStringLiteral("/reports/sales/report.json");
  report.dataSource = DataSource{driver, server, QStringLiteral("stored_db"), QStringLiteral("stored_user")};
  return report;
}

TEST(LogOn, LaysTheGivenFieldsOverTheStoredOnes) {
  struct Case {
    const char* what;
    SqlDriver driver;
    QString stored;
    std::optional<LogOn> logOn;
    ConnectionTarget expected;
  };
  // A null string in a log-on leaves the stored field standing: with only "pw" given, the server,
  // stored_db and stored_user all come through unchanged.
  const QString none;
  const std::vector<Case> cases = {
      {"stored SQLite file, relative to the report", SqlDriver::SQLite, "data/sales.db", std::nullopt,
       {SqlDriver::SQLite, "/reports/sales/data/sales.db", "stored_db", "stored_user", none}},
      {"log-on file, as given", SqlDriver::SQLite, "data/sales.db", LogOn{"other.db", none, none, none},
       {SqlDriver::SQLite, "other.db", "stored_db", "stored_user", none}},
      {"only a password", SqlDriver::PostgreSQL, "db.example.org:5433", LogOn{none, none, none, "pw"},
       {SqlDriver::PostgreSQL, "db.example.org:5433", "stored_db", "stored_user", "pw"}},
      {"every field", SqlDriver::PostgreSQL, "db:5432", LogOn{"host2", "db2", "user2", " blank "},
       {SqlDriver::PostgreSQL, "host2", "db2", "user2", " blank "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReportDefinition report = StoredSource(c.driver, c.stored);
    // A null pointer means no log-on at all. The stored "data/sales.db" is then resolved against
    // the folder of report.filePath, giving /reports/sales/data/sales.db, while a file from the
    // log-on stays exactly "other.db".
    const ConnectionTarget target = ResolveTarget(report, c.logOn ? &*c.logOn : nullptr);
    EXPECT_EQ(target.server, c.expected.server);
    EXPECT_EQ(target.database, c.expected.database);
    EXPECT_EQ(target.user, c.expected.user);
    EXPECT_EQ(target.password, c.expected.password);
  }
}

// Connecting happens in the constructor, so building the object is enough to provoke the error. If
// nothing is thrown, the returned text matches none of the expected messages and the calling test
// fails.
QString OpenFailure(const ConnectionTarget& target) {
  try {
    Connection connection(target, 1);
  } catch (const EngineError& error) {
    return error.text();
  }
  return QStringLiteral("(opened)");
}

TEST(LogOn, UnreachableServerIsNamedWithoutThePassword) {
  // Nothing listens on port 1.
  const QString text = OpenFailure({SqlDriver::PostgreSQL, "127.0.0.1:1", "sales", "clerk", "Se.cret-pw"});
  EXPECT_EQ(text, QStringLiteral("Database server cannot be reached. Server: 127.0.0.1:1"));
}

TEST(LogOn, BadPostgreSQLServerNameIsRefused) {
  EXPECT_EQ(OpenFailure({SqlDriver::PostgreSQL, "db:http", "", "", ""}),
            QStringLiteral("PostgreSQL server name is not host or host:port. Server: db:http"));
  // "http" fails the host:port form, while 70000 has that form but lies above 65535, hence the two
  // different messages.
  EXPECT_EQ(OpenFailure({SqlDriver::PostgreSQL, "db:70000", "", "", ""}),
            QStringLiteral("PostgreSQL server port is not a number from 1 to 65535"));
}

TEST(LogOn, OdbcRefusalDoesNotShowThePassword) {
  if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) GTEST_SKIP() << "no QODBC driver";
  const QString text = OpenFailure({SqlDriver::ODBC, "DSN=no_such_source", "", "u", "Se=cret pw "});
  EXPECT_TRUE(text.startsWith(QStringLiteral("ODBC data source or driver not found"))) << text.toStdString();
  // The fragment "cret" follows the equals sign in the password, so it is found even if the text
  // shows only the part after a split there.
  EXPECT_FALSE(text.contains(QStringLiteral("cret"))) << text.toStdString();
}

}  // namespace

TEST(LogOn, OdbcConnectionStringsThatOnlyNameASourcePass) {
  // A bare name without an equals sign passes as well, and so does "loadext" where it is merely
  // part of a path.
  for (const char* connection : {"DSN=sales", "sales", "DRIVER=SQLite3;DATABASE=/srv/data/sales.db",
                                 "DRIVER={PostgreSQL Unicode};SERVER=db;PORT=5432;DATABASE=sales",
                                 "Driver=MariaDB;Server=db;Option=3", "DRIVER=SQLite3;DATABASE=/srv/loadext/x.db"}) {
    SCOPED_TRACE(connection);
    EXPECT_NO_THROW(CheckOdbcConnectionString(QString::fromUtf8(connection)));
  }
  for (const char* value : {"", "clerk", "Se=cret pw ", "p@ss.w0rd!"}) {
    SCOPED_TRACE(value);
    EXPECT_NO_THROW(CheckOdbcLogOn({}, QString::fromUtf8(value), QString::fromUtf8(value)));
  }
}
