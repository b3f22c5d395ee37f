#pragma once
// The servers that services/servers_run.sh starts, as the tests reach them:
// through their own ODBC drivers, and through their command-line clients
// to make tables as the log-on user "clerk".
#include <QByteArray>
#include <QString>

namespace servers {

struct OdbcServer {
  const char* name;      // for test names
  const char* driver;    // the name the driver package registers
  const char* portVariable;
  const char* client;    // psql or mariadb
};

// psqlODBC against PostgreSQL, MariaDB Connector/ODBC against MariaDB.
extern const OdbcServer kOdbcServers[2];

// Whether servers_run.sh started the servers for this run.
bool Started();
QString Password();
QString Port(const OdbcServer& server);

// DRIVER, SERVER, PORT and DATABASE=shop; the log-on goes separately.
QString ConnectionString(const OdbcServer& server);

// Runs SQL as the clerk in the database shop; false, with the client's
// message as a test failure, when it fails.
bool RunSql(const OdbcServer& server, const QByteArray& sql);

}  // namespace servers
