// The settings added to an ODBC connection string for the driver it names,
// directly or through a data source, and never over the caller's own.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/data/odbc_driver_settings.h"
#include "engine_fixtures.h"

using namespace rpe;

namespace {

// Runs WithDriverSettings over a table of connection strings and compares both the resulting
// string and the flag it writes. The data source cases are looked up in a temporary odbc.ini, so
// the file must be written and ODBCINI set before the first call. The constant is the whole tail
// expected when a PostgreSQL driver's string sets none of the four keys itself.
const char kPsqlSettings[] = ";UseDeclareFetch=1;Fetch=2000;CommLog=0;Debug=0";

TEST(OdbcDriverSettings, AreAddedForTheDriverUnlessTheStringSetsThem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ini = dir.filePath("odbc.ini");
  engine_test::WriteFile(ini, "[shop_pg]\nDriver=PostgreSQL Unicode\nServername=db\n\n"
                              "[shop_lite]\nDriver=SQLite3\nDatabase=/srv/shop.db\n");
  qputenv("ODBCINI", ini.toUtf8());
  struct Case {
    QString connection;
    QString expected;
    bool logsTurnedOff;
  };
  // Keys match whatever their case or surrounding spaces: " FETCH = 100" counts as Fetch. With
  // Fetch=50 and CommLog=1 given, only UseDeclareFetch=1 and Debug=0 are appended. The flag is
  // expected true only in the rows where both CommLog=0 and Debug=0 are added.
  const Case cases[] = {
      {"DRIVER={PostgreSQL Unicode};SERVER=db;DATABASE=shop",
       QString("DRIVER={PostgreSQL Unicode};SERVER=db;DATABASE=shop") + kPsqlSettings, true},
      {"driver=psqlodbcw.so;server=db", QString("driver=psqlodbcw.so;server=db") + kPsqlSettings, true},
      {"DSN=shop_pg", QString("DSN=shop_pg") + kPsqlSettings, true},
      {"shop_pg", QString("DSN=shop_pg") + kPsqlSettings, true},
      {"DRIVER={PostgreSQL ANSI};usedeclarefetch=0; FETCH = 100;commlog=0;Debug = {0}",
       "DRIVER={PostgreSQL ANSI};usedeclarefetch=0; FETCH = 100;commlog=0;Debug = {0}", false},
      {"DRIVER={PostgreSQL Unicode};Fetch=50;CommLog=1",
       "DRIVER={PostgreSQL Unicode};Fetch=50;CommLog=1;UseDeclareFetch=1;Debug=0", false},
      {"DSN=shop_lite", "DSN=shop_lite;StepAPI=1", false},
      {"DRIVER=SQLite3;DATABASE=/srv/PostgreSQL.db", "DRIVER=SQLite3;DATABASE=/srv/PostgreSQL.db;StepAPI=1", false},
      {"DRIVER=SQLite3;stepapi = 0", "DRIVER=SQLite3;stepapi = 0", false},
      {"DRIVER={MariaDB Unicode};SERVER=db", "DRIVER={MariaDB Unicode};SERVER=db", false},
      {"DSN=no_such_source", "DSN=no_such_source", false},
      {"SERVER=db;DATABASE=shop", "SERVER=db;DATABASE=shop", false},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a call that leaves the flag unwritten
    // fails.
    bool logsTurnedOff = !c.logsTurnedOff;
    EXPECT_EQ(WithDriverSettings(c.connection, &logsTurnedOff), c.expected) << c.connection.toStdString();
    EXPECT_EQ(logsTurnedOff, c.logsTurnedOff) << c.connection.toStdString();
  }
  // The environment belongs to the whole process, and the temporary folder is deleted when the
  // test ends.
  qunsetenv("ODBCINI");
}

}  // namespace
