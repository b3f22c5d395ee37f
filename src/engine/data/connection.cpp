/*
 * Opens one Qt SQL connection per object, registered under a name of its own, and removes it when
 * the object goes. The constructor picks the Qt driver, lets the matching configure method turn
 * the target into connection settings, then opens; a refusal goes to failOpen, which sorts the
 * driver's message into an engine error. The class stores the name and not the QSqlDatabase,
 * because Qt wants no handle left when a connection is removed. What the ODBC path learns, the
 * server kind and whether logs were turned off, is kept for binding values and for the clean-up.
 */
#include "engine/data/connection.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <atomic>

#include "engine/data/odbc_attributes.h"
#include "engine/data/odbc_binding.h"
#include "engine/data/odbc_driver_settings.h"
#include "engine/report/engine_error.h"
#include "engine/report/message_text.h"
#include "rpe.h"

namespace rpe {
namespace {

QString DriverName(SqlDriver driver) {
  switch (driver) {
    case SqlDriver::SQLite:
      return QStringLiteral("QSQLITE");
    case SqlDriver::PostgreSQL:
      return QStringLiteral("QPSQL");
    case SqlDriver::ODBC:
      return QStringLiteral("QODBC");
  }
  return {};
}

// The counter is shared by all jobs and is atomic, so two connections never get the same name at
// once, even from different threads; Qt would replace an existing connection of that name. If job
// 3 connects first and job 4 next, the names are rpe-job3-1 and rpe-job4-2.
QString NewConnectionName(int job) {
  static std::atomic<unsigned> serial{0};
  return QStringLiteral("rpe-job%1-%2").arg(job).arg(++serial);
}

bool Contains(const QString& text, const char* part) { return text.contains(QLatin1String(part), Qt::CaseInsensitive); }

}  // namespace

Connection::Connection(const ConnectionTarget& target, int job) : target_(target), name_(NewConnectionName(job)) {
  const QString driver = DriverName(target.driver);
  // Tested before addDatabase, so this failure leaves no registered connection to take back.
  if (!QSqlDatabase::isDriverAvailable(driver))
    Fail(RPE_ERR_DATABASE, QStringLiteral("Database driver %1 is not installed").arg(driver));
  // A constructor that throws gets no destructor call, so the catch block has to undo the
  // registration itself. The handle `db` lives inside the try block and is gone by then, as
  // removeDatabase requires.
  try {
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name_);
    switch (target.driver) {
      case SqlDriver::SQLite:
        configureSQLite(db);
        break;
      case SqlDriver::PostgreSQL:
        configurePostgreSQL(db);
        break;
      case SqlDriver::ODBC:
        configureODBC(db);
        break;
    }
    if (!db.open()) failOpen(db.lastError());
    // Asked only once the connection is open, since the answer comes from the driver's live
    // handle. bindable depends on it.
    if (target.driver == SqlDriver::ODBC) mySql_ = ReachesMySql(db);
  } catch (...) {
    QSqlDatabase::removeDatabase(name_);
    if (driverLogsTurnedOff_) RemovePsqlOdbcLogs();
    throw;
  }
}

Connection::~Connection() {
  {
    // The inner block ends this handle before removeDatabase runs. database() does not open a
    // closed connection, so nothing is reopened here just to be closed.
    QSqlDatabase db = database();
    if (db.isValid()) db.close();
  }
  QSqlDatabase::removeDatabase(name_);
  // Comes after the removal because closing the connection can itself write to the logs.
  if (driverLogsTurnedOff_) RemovePsqlOdbcLogs();
}

void Connection::configureSQLite(QSqlDatabase& db) {
  const QString& file = target_.server;
  if (file.isEmpty()) Fail(RPE_ERR_DATABASE, QStringLiteral("SQLite database file is not named"));
  const QFileInfo info(file);
  const QString name = WithoutFullStops(info.absoluteFilePath());
  if (!info.exists()) Fail(RPE_ERR_DATABASE, QStringLiteral("SQLite database file %1 does not exist").arg(name));
  if (!info.isFile()) Fail(RPE_ERR_DATABASE, QStringLiteral("SQLite database file %1 is not a file").arg(name));
  db.setDatabaseName(info.absoluteFilePath());
  // Opening read-only also keeps SQLite from creating the file should it vanish after the checks
  // above.
  db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
}

void Connection::configurePostgreSQL(QSqlDatabase& db) {
  // host, host:port or [v6 address]:port
  static const QRegularExpression hostPort(QStringLiteral("^(\\[([^\\]]*)\\]|([^:]*))(:(\\d+))?$"));
  // For "db1:5433" group 3 is "db1" and group 5 is "5433"; for "[::1]:5433" group 2 is "::1". A
  // bare "::1" does not match, as a host without brackets may hold no colon. An empty server name
  // matches and leaves the host empty.
  const auto match = hostPort.match(target_.server);
  if (!match.hasMatch())
    Fail(RPE_ERR_DATABASE, QStringLiteral("PostgreSQL server name is not host or host:port. Server: ") + target_.server);
  db.setHostName(match.captured(2).isEmpty() ? match.captured(3) : match.captured(2));
  if (match.hasCaptured(5)) {
    bool ok = false;
    const int port = match.captured(5).toInt(&ok);
    // toInt reports digits too many for an int through `ok`; the range test turns away 0 and
    // 65536. Without a port none is set and the driver's default applies.
    if (!ok || port < 1 || port > 65535)
      Fail(RPE_ERR_DATABASE, QStringLiteral("PostgreSQL server port is not a number from 1 to 65535"));
    db.setPort(port);
  }
  db.setDatabaseName(target_.database);
  db.setUserName(target_.user);
  db.setPassword(target_.password);
  db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(kLogOnTimeoutSeconds));
}

void Connection::configureODBC(QSqlDatabase& db) {
  if (target_.server.isEmpty())
    Fail(RPE_ERR_DATABASE, QStringLiteral("ODBC data source is not named"));
  // Both checks see the values as given, before settings, database, user and password are put
  // together into one string separated by semicolons.
  CheckOdbcConnectionString(target_.server);
  CheckOdbcLogOn(target_.database, target_.user, target_.password);
  QString source = WithDriverSettings(target_.server, &driverLogsTurnedOff_);
  if (!target_.database.isEmpty()) source += QStringLiteral(";DATABASE=") + OdbcAttributeValue(target_.database);
  db.setDatabaseName(source);
  // Qt's ODBC driver writes user and password into the connection string as attributes, so they
  // need the same bracing as the database name.
  db.setUserName(OdbcAttributeValue(target_.user));
  db.setPassword(OdbcAttributeValue(target_.password));
  db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(kLogOnTimeoutSeconds));
}

QVariant Connection::bindable(const QVariant& value) const { return BoundValue(value, mySql_); }

QString Connection::cleanMessage(const QString& driverText) const { return WithoutFullStops(scrubbed(driverText)); }

QString Connection::scrubbed(const QString& driverText) const {
  QString text = driverText.simplified();
  // An empty password is left out because replacing an empty text would insert the stars between
  // all characters. The pattern below catches passwords that stand in the connection string
  // itself: "DSN=x;PWD=abc;UID=me" becomes "DSN=x;PWD=***;UID=me".
  if (!target_.password.isEmpty()) text.replace(target_.password, QStringLiteral("***"));
  static const QRegularExpression passwordAttribute(QStringLiteral("(pwd|password)\\s*=\\s*(\\{[^}]*\\}|[^;\\s]*)"),
                                                    QRegularExpression::CaseInsensitiveOption);
  text.replace(passwordAttribute, QStringLiteral("\\1=***"));
  return text;
}

// The order of the tests decides the error. PostgreSQL's 'role "x" does not exist' has to count as
// a refused log-on before the test for a missing database sees "does not exist". SQLSTATE prefixes
// back up the wording: 28 is authorization, HYT a timeout, 08 the connection and IM the driver
// manager.
void Connection::failOpen(const QSqlError& error) {
  const QString text = error.databaseText() + u' ' + error.driverText();
  const QString state = error.nativeErrorCode();
  // With ODBC the server is a whole connection string that may carry a password, hence the
  // scrubbing.
  const QString server = QStringLiteral(". Server: ") + scrubbed(target_.server);
  if (Contains(text, "password authentication failed") || Contains(text, "authentication failed") ||
      Contains(text, "no password supplied") || Contains(text, "role \"") || Contains(text, "access denied for user") ||
      state.startsWith(u"28"))
    Fail(RPE_ERR_LOGON, QStringLiteral("Log-on to the database refused for the given user and password. User: ") +
                            target_.user);
  // A message that holds both "could not connect" and "timeout expired" is reported as a timeout,
  // since this test comes first.
  if (Contains(text, "timeout expired") || Contains(text, "timed out") || state.startsWith(u"HYT"))
    Fail(RPE_ERR_DATABASE,
         QStringLiteral("Database server does not answer within %1 seconds").arg(kLogOnTimeoutSeconds) + server);
  if (Contains(text, "does not exist") && target_.driver == SqlDriver::PostgreSQL)
    Fail(RPE_ERR_DATABASE, QStringLiteral("Database does not exist on the server. Database: ") + target_.database);
  if (Contains(text, "could not connect") || Contains(text, "connection refused") ||
      Contains(text, "could not translate host name") || state.startsWith(u"08"))
    Fail(RPE_ERR_DATABASE, QStringLiteral("Database server cannot be reached") + server);
  if (state.startsWith(u"IM") || Contains(text, "data source name not found") || Contains(text, "can't open lib"))
    Fail(RPE_ERR_DATABASE, QStringLiteral("ODBC data source or driver not found: %1").arg(cleanMessage(text)));
  Fail(RPE_ERR_DATABASE, QStringLiteral("Database cannot be opened: %1").arg(cleanMessage(text)));
}

}  // namespace rpe
