#include "engine/data/odbc_binding.h"

#include <QLibrary>
#include <QSqlDriver>
#include <QVariant>

namespace rpe {
namespace {

// SQLGetInfoW of the ODBC driver manager, which Qt's ODBC driver has already
// loaded; Qt tells the DBMS apart only for a few systems, MariaDB not among them.
using GetInfo = short (*)(void* connection, unsigned short info, void* value, short bytes, short* length);
constexpr unsigned short kDbmsName = 17;  // SQL_DBMS_NAME

}  // namespace

QString OdbcDbmsName(const QSqlDatabase& db) {
  const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
  if (handle.metaType().id() != QMetaType::VoidStar) return {};
  const auto getInfo = reinterpret_cast<GetInfo>(QLibrary::resolve(QStringLiteral("odbc"), 2, "SQLGetInfoW"));
  if (!getInfo) return {};
  char16_t name[128] = {};
  short length = 0;
  void* const connection = *static_cast<void* const*>(handle.constData());
  const short result = getInfo(connection, kDbmsName, name, sizeof(name) - sizeof(char16_t), &length);
  if (result != 0 && result != 1) return {};  // neither SQL_SUCCESS nor SQL_SUCCESS_WITH_INFO
  return QString::fromUtf16(name);
}

bool ReachesMySql(const QSqlDatabase& db) {
  const QString dbms = OdbcDbmsName(db);
  return dbms.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive) ||
         dbms.contains(QLatin1String("MySQL"), Qt::CaseInsensitive);
}

QVariant BoundValue(const QVariant& value, bool mySql) {
  if (mySql && value.metaType().id() == QMetaType::QString && !value.isNull())
    return value.toString().toUtf8();
  return value;
}

}  // namespace rpe
