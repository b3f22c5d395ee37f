/*
 * Checks the parts of an ODBC connection string before they are joined, and braces the values that
 * need it. The two checks change nothing and only fail with an engine error. OdbcAttributeValue
 * relies on CheckOdbcLogOn having run on the same value, because it adds braces without escaping
 * any inside.
 */
#include "engine/data/odbc_attributes.h"

#include <QRegularExpression>
#include <utility>

#include "engine/report/engine_error.h"
#include "rpe.h"

namespace rpe {

void CheckOdbcConnectionString(const QString& connection) {
  // Braces are not trusted to hide an attribute: the SQLite driver reads none.
  static const QRegularExpression codeOrFile(
      QStringLiteral("(?:^|[;{}])\\s*(loadext|filedsn|savefile|plugin_dir)\\s*="),
      QRegularExpression::CaseInsensitiveOption);
  // The search for a slash stops at the next semicolon: "Driver=/opt/x.so" matches, while
  // "Driver=SQLite3;Database=/tmp/a.db" does not.
  static const QRegularExpression driverPath(QStringLiteral("(?:^|[;{}])\\s*driver\\s*=[^;]*/"),
                                             QRegularExpression::CaseInsensitiveOption);
  if (const auto match = codeOrFile.match(connection); match.hasMatch())
    Fail(RPE_ERR_DATABASE, QStringLiteral("ODBC connection string may not hold the attribute %1, which makes the "
                                          "driver load or write files of its choosing")
                               .arg(match.captured(1).toUpper()));
  if (driverPath.match(connection).hasMatch())
    Fail(RPE_ERR_DATABASE, QStringLiteral("ODBC connection string names its driver by a file path; name an "
                                          "installed driver instead"));
  // Qt's ODBC driver opens any data source holding ".dsn" as a file DSN.
  if (connection.contains(QStringLiteral(".dsn"), Qt::CaseInsensitive))
    Fail(RPE_ERR_DATABASE, QStringLiteral("ODBC data source may not be a file DSN (a name holding \".dsn\")"));
}

void CheckOdbcLogOn(const QString& database, const QString& user, const QString& password) {
  static const QRegularExpression structure(QStringLiteral("[;{}]"));
  const std::pair<const char*, const QString&> values[] = {
      {"database name", database}, {"user", user}, {"password", password}};
  // The message names the kind of value and not the value, which keeps a password out of the error
  // text.
  for (const auto& [what, value] : values)
    if (structure.match(value).hasMatch())
      Fail(RPE_ERR_LOGON, QStringLiteral("Log-on %1 holds one of ; { } which an ODBC connection string cannot "
                                         "carry as a value")
                              .arg(QLatin1String(what)));
}

QString OdbcAttributeValue(const QString& value) {
  // "a=b" becomes "{a=b}" and a value with a leading or trailing blank is braced too; "my db" and
  // an empty value stay as they are.
  static const QRegularExpression special(QStringLiteral("[=]|^\\s|\\s$"));
  if (!special.match(value).hasMatch()) return value;
  return u'{' + value + u'}';
}

}  // namespace rpe
