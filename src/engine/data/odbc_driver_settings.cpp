#include "engine/data/odbc_driver_settings.h"

#include <QLibrary>
#include <QRegularExpression>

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

bool IsPsqlOdbc(const QString& driver) {
  return driver.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) ||
         driver.contains(QLatin1String("psqlodbc"), Qt::CaseInsensitive);
}

}  // namespace

QString WithDriverSettings(const QString& connection) {
  if (!IsPsqlOdbc(DriverOf(connection))) return connection;
  // Rows come through a cursor, 2,000 at a time.
  const std::pair<const char*, const char*> settings[] = {{"UseDeclareFetch", "1"}, {"Fetch", "2000"}};
  QString result = connection.contains(u'=') ? connection : QStringLiteral("DSN=") + connection;
  for (const auto& [key, value] : settings)
    if (!Attribute(QLatin1String(key)).match(result).hasMatch())
      result += u';' + QLatin1String(key) + u'=' + QLatin1String(value);
  return result;
}

}  // namespace rpe
