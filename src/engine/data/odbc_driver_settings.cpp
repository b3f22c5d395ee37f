#include "engine/data/odbc_driver_settings.h"

#include <QDir>
#include <QLibrary>
#include <QRegularExpression>
#include <QStringList>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace rpe {
namespace {

QRegularExpression Attribute(const QString& key) {
  return QRegularExpression(QStringLiteral("(?:^|;)\\s*%1\\s*=\\s*(\\{[^}]*\\}|[^;]*)").arg(key),
                            QRegularExpression::CaseInsensitiveOption);
}

QString AttributeValue(const QString& connection, const QString& key) {
  return Attribute(key).match(connection).captured(1).trimmed();
}

// The Driver entry of a data source in unixODBC's odbc.ini files.
QString DataSourceDriver(const QString& dataSource) {
  if (dataSource.isEmpty()) return {};
  using GetString = int (*)(const char* section, const char* key, const char* fallback, char* value, int size,
                            const char* file);
  const auto getString = reinterpret_cast<GetString>(
      QLibrary::resolve(QStringLiteral("odbcinst"), 2, "SQLGetPrivateProfileString"));
  if (!getString) return {};
  char driver[512] = {};
  getString(dataSource.toUtf8().constData(), "Driver", "", driver, int(sizeof(driver)), "odbc.ini");
  return QString::fromUtf8(driver);
}

// The driver a connection string names, directly or through its data source;
// Qt takes a string without "=" as a data source name.
QString DriverOf(const QString& connection) {
  if (!connection.contains(u'=')) return DataSourceDriver(connection.trimmed());
  const QString driver = AttributeValue(connection, QStringLiteral("driver"));
  if (!driver.isEmpty()) return driver;
  return DataSourceDriver(AttributeValue(connection, QStringLiteral("dsn")));
}

struct Setting {
  const char* key;
  const char* value;
  bool logging;  // whether it turns a log off
};

// The drivers that need settings, by a part of their names, with the settings.
struct DriverNeeds {
  QStringList names;
  std::vector<Setting> settings;
};

const DriverNeeds& NeedsOf(const QString& driver) {
  static const DriverNeeds kNone;
  static const DriverNeeds kDrivers[] = {
      // Rows come through a cursor, 2,000 at a time; Debian's driver entry
      // turns on a communication log in /tmp, which a run must not leave behind.
      {{"PostgreSQL", "psqlodbc"},
       {{"UseDeclareFetch", "1", false}, {"Fetch", "2000", false}, {"CommLog", "0", true}, {"Debug", "0", true}}},
      // Rows are stepped through one at a time instead of read into a table first.
      {{"SQLite"}, {{"StepAPI", "1", false}}},
  };
  for (const DriverNeeds& needs : kDrivers)
    for (const QString& name : needs.names)
      if (driver.contains(name, Qt::CaseInsensitive)) return needs;
  return kNone;
}

}  // namespace

QString WithDriverSettings(const QString& connection, bool* logsTurnedOff) {
  *logsTurnedOff = false;
  const DriverNeeds& needs = NeedsOf(DriverOf(connection));
  if (needs.settings.empty()) return connection;
  QString result = connection.contains(u'=') ? connection : QStringLiteral("DSN=") + connection;
  // A log the caller asked for is the caller's, and stays.
  bool logAskedFor = false;
  for (const auto& [key, value, logging] : needs.settings) {
    if (Attribute(QLatin1String(key)).match(result).hasMatch()) {
      logAskedFor = logAskedFor || logging;
      continue;
    }
    result += u';' + QLatin1String(key) + u'=' + QLatin1String(value);
    *logsTurnedOff = *logsTurnedOff || logging;
  }
  *logsTurnedOff = *logsTurnedOff && !logAskedFor;
  return result;
}

void RemovePsqlOdbcLogs() {
  // Named psqlodbc_<program>_<user><process id>.log, mylog_ for Debug.
  const passwd* user = getpwuid(geteuid());
  if (!user) return;
  const QString owner = QStringLiteral("_%1%2.log").arg(QString::fromLocal8Bit(user->pw_name)).arg(getpid());
  QDir folder(QStringLiteral("/tmp"));
  for (const QString& name : folder.entryList({u"psqlodbc_*"_qs + owner, u"mylog_*"_qs + owner}, QDir::Files))
    folder.remove(name);
}

}  // namespace rpe
