#pragma once
// A database connection of its own for one run of one report part.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "engine/data/log_on.h"

namespace rpe {

// How long a database server may take to answer a log-on.
constexpr int kLogOnTimeoutSeconds = 10;

class Connection {
 public:
  // Opens the connection; fails with RPE_ERR_DATABASE or RPE_ERR_LOGON. A
  // SQLite file that does not exist is an error and is never created.
  Connection(const ConnectionTarget& target, int job);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  QSqlDatabase database() const { return QSqlDatabase::database(name_, false); }
  SqlDriver driver() const { return target_.driver; }
  // Whether it reaches a MariaDB or MySQL server through ODBC.
  bool reachesMySql() const { return mySql_; }
  // A value as it is bound to a query on this connection.
  QVariant bindable(const QVariant& value) const;
  // A driver's message, fit to pass on: no password, no full stop.
  QString cleanMessage(const QString& driverText) const;
  // The same with its full stops; for after a message's first sentence.
  QString scrubbed(const QString& driverText) const;

 private:
  void configureSQLite(QSqlDatabase& db);
  void configurePostgreSQL(QSqlDatabase& db);
  void configureODBC(QSqlDatabase& db);
  [[noreturn]] void failOpen(const QSqlError& error);

  ConnectionTarget target_;
  QString name_;
  bool mySql_ = false;
  bool driverLogsTurnedOff_ = false;
};

}  // namespace rpe
