// The settings added to an ODBC connection string for the driver it names,
// directly or through a data source, and never over the caller's own.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "engine/data/odbc_driver_settings.h"
#include "engine_fixtures.h"

using namespace rpe;

namespace {

const char kPsqlSettings[] = ";UseDeclareFetch=1;Fetch=2000;CommLog=0;Debug=0";

TEST(OdbcDriverSettings, AreAddedForTheDriverUnlessTheStringSetsThem) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString ini = dir.filePath("odbc.ini");
  engine_test::WriteFile(ini, "[shop_pg]\nDriver=PostgreSQL Unicode\nServername=db\n\n"
                              "[shop_lite]\nDriver=SQLite3\nDatabase=/srv/shop.db\n");
  qputenv("ODBCINI", ini.toUtf8());
  const std::pair<QString, QString> cases[] = {
      {"DRIVER={PostgreSQL Unicode};SERVER=db;DATABASE=shop",
       QString("DRIVER={PostgreSQL Unicode};SERVER=db;DATABASE=shop") + kPsqlSettings},
      {"driver=psqlodbcw.so;server=db", QString("driver=psqlodbcw.so;server=db") + kPsqlSettings},
      {"DSN=shop_pg", QString("DSN=shop_pg") + kPsqlSettings},
      {"shop_pg", QString("DSN=shop_pg") + kPsqlSettings},
      {"DRIVER={PostgreSQL ANSI};usedeclarefetch=0; FETCH = 100;commlog=1;Debug = {1}",
       "DRIVER={PostgreSQL ANSI};usedeclarefetch=0; FETCH = 100;commlog=1;Debug = {1}"},
      {"DRIVER={PostgreSQL Unicode};Fetch=50;CommLog=1",
       "DRIVER={PostgreSQL Unicode};Fetch=50;CommLog=1;UseDeclareFetch=1;Debug=0"},
      {"DSN=shop_lite", "DSN=shop_lite;StepAPI=1"},
      {"DRIVER=SQLite3;DATABASE=/srv/PostgreSQL.db", "DRIVER=SQLite3;DATABASE=/srv/PostgreSQL.db;StepAPI=1"},
      {"DRIVER=SQLite3;stepapi = 0", "DRIVER=SQLite3;stepapi = 0"},
      {"DRIVER={MariaDB Unicode};SERVER=db", "DRIVER={MariaDB Unicode};SERVER=db"},
      {"DSN=no_such_source", "DSN=no_such_source"},
  };
  for (const auto& [connection, expected] : cases) {
    bool logsTurnedOff = false;
    EXPECT_EQ(WithDriverSettings(connection, &logsTurnedOff), expected) << connection.toStdString();
    EXPECT_EQ(logsTurnedOff, expected.contains("Debug=0")) << connection.toStdString();
  }
  qunsetenv("ODBCINI");
}

}  // namespace
