/*
 * Takes the password and ports of the test servers from environment variables, builds connection
 * strings from them and runs SQL through the command-line clients.
 */
#include "support/odbc_servers.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace servers {

const OdbcServer kOdbcServers[2] = {
    {"psqlODBC", "PostgreSQL Unicode", "REPORT_PG_PORT", "psql"},
    {"MariaDB", "MariaDB Unicode", "REPORT_MARIADB_PORT", "mariadb"},
};

// An unset password and an empty one both count as not started.
bool Started() { return !Password().isEmpty(); }
QString Password() { return qEnvironmentVariable("REPORT_SERVER_PASSWORD"); }
QString Port(const OdbcServer& server) { return qEnvironmentVariable(server.portVariable); }

QString ConnectionString(const OdbcServer& server) {
  return QStringLiteral("DRIVER={%1};SERVER=127.0.0.1;PORT=%2;DATABASE=shop")
      .arg(QLatin1String(server.driver), Port(server));
}

bool RunSql(const OdbcServer& server, const QByteArray& sql) {
  QProcess client;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Both variables are set whichever client runs, which keeps the password out of the arguments.
  env.insert(QStringLiteral("PGPASSWORD"), Password());
  env.insert(QStringLiteral("MYSQL_PWD"), Password());
  client.setProcessEnvironment(env);
  const QString program = QLatin1String(server.client);
  // ON_ERROR_STOP makes psql exit with a nonzero code when a statement fails; without it the check
  // below would take a failed script for a success.
  if (program == QLatin1String("psql"))
    client.start(program, {"-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", "127.0.0.1", "-p", Port(server), "-U", "clerk",
                           "-d", "shop"});
  else
    client.start(program, {"--no-defaults", "--default-character-set=utf8mb4", "-h", "127.0.0.1", "-P", Port(server),
                           "-u", "clerk", "shop"});
  client.write(sql);
  // The client reads SQL until its input ends, so without this the unlimited wait below would not
  // return.
  client.closeWriteChannel();
  client.waitForFinished(-1);
  if (client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0) return true;
  ADD_FAILURE() << program.toStdString() << ": " << client.readAllStandardError().toStdString();
  return false;
}

}  // namespace servers
