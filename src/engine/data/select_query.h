#pragma once
// The SELECT of a report part: its fields from its tables joined by its
// links, filtered and ordered. Names are quoted by the driver; values are
// always bound, never written into the text.
#include <QSqlDriver>
#include <QString>
#include <QVector>
#include <optional>

#include "engine/formula/formula.h"
#include "engine/report/report_definition.h"

namespace rpe {

struct SelectQuery {
  QString sql;                // "?" placeholders
  QVector<QVariant> values;   // the formula's bound values, after the link value if any
  bool hasLinkPlaceholder = false;
};

// The SQL that a connection of the driver is written in; `mySql` when it
// reaches a MariaDB or MySQL server through ODBC.
formula::SqlDialect DialectOf(SqlDriver driver, bool mySql);

// "table"."field" in the driver's quoting.
QString QuotedField(const QSqlDriver& driver, const FieldRef& field);

// `linkField`: the part's field that has to equal a value given at each run
// (a linked subreport), bound as the first value.
SelectQuery BuildSelect(const DataPart& part, const QSqlDriver& driver, const formula::SqlWhere* where,
                        const FieldRef* linkField);

}  // namespace rpe
