/*
 * Builds the SELECT statement for a report part, with names quoted by the Qt driver and values
 * kept apart for binding. BuildSelect puts together the columns, the joins from FromClause, the
 * conditions and the sort order. The order of the placeholders is a contract with the row source:
 * the link value first, if there is one, then the selection's values.
 */
#include "engine/data/select_query.h"

#include <QSet>
#include <QStringList>

namespace rpe {
namespace {

QString Quoted(const QSqlDriver& driver, const QString& name, QSqlDriver::IdentifierType type) {
  return driver.escapeIdentifier(name, type);
}

QString TableClause(const QSqlDriver& driver, const TableRef& table) {
  QString clause = Quoted(driver, table.name, QSqlDriver::TableName);
  if (!table.alias.isEmpty()) clause += QStringLiteral(" AS ") + Quoted(driver, table.alias, QSqlDriver::TableName);
  return clause;
}

// FROM the first table, then each further table as soon as a link reaches it
// from the tables joined so far; every link is a condition of the join that
// brings its second table in. The report reader made sure all are reached.
QString FromClause(const DataPart& part, const QSqlDriver& driver) {
  QString from = QStringLiteral(" FROM ") + TableClause(driver, part.tables.front());
  QSet<QString> joined{part.tables.front().key()};
  QVector<bool> used(qsizetype(part.links.size()), false);
  // Each pass joins one table. With tables A, B, C and links A-C and C-B, the first pass skips B,
  // which nothing joined reaches yet, and joins C; the second joins B. A table that no link
  // reaches would keep the loop running forever.
  while (joined.size() < qsizetype(part.tables.size())) {
    for (const TableRef& table : part.tables) {
      if (joined.contains(table.key())) continue;
      QStringList conditions;
      for (size_t i = 0; i < part.links.size(); ++i) {
        const TableLink& link = part.links[i];
        // A link counts in either direction, whichever of its ends is already joined.
        const bool reaches = (link.from.table == table.key() && joined.contains(link.to.table)) ||
                             (link.to.table == table.key() && joined.contains(link.from.table));
        if (!reaches || used[qsizetype(i)]) continue;
        used[qsizetype(i)] = true;
        // Two links between the same pair of tables end up in one ON clause, joined by AND.
        conditions << QuotedField(driver, link.from) + QStringLiteral(" = ") + QuotedField(driver, link.to);
      }
      if (conditions.isEmpty()) continue;
      from += QStringLiteral(" INNER JOIN ") + TableClause(driver, table) + QStringLiteral(" ON ") +
              conditions.join(QStringLiteral(" AND "));
      joined.insert(table.key());
      // Starts over from the first table, since the one just joined may bring an earlier, skipped
      // table within reach.
      break;
    }
  }
  return from;
}

}  // namespace

// `mySql` matters for ODBC only; the other drivers settle the dialect by themselves.
formula::SqlDialect DialectOf(SqlDriver driver, bool mySql) {
  switch (driver) {
    case SqlDriver::SQLite:
      return formula::SqlDialect::SQLite;
    case SqlDriver::PostgreSQL:
      return formula::SqlDialect::PostgreSQL;
    case SqlDriver::ODBC:
      return mySql ? formula::SqlDialect::ODBCMySql : formula::SqlDialect::ODBC;
  }
  return formula::SqlDialect::ODBC;
}

QString QuotedField(const QSqlDriver& driver, const FieldRef& field) {
  return Quoted(driver, field.table, QSqlDriver::TableName) + u'.' + Quoted(driver, field.field, QSqlDriver::FieldName);
}

SelectQuery BuildSelect(const DataPart& part, const QSqlDriver& driver, const formula::SqlWhere* where,
                        const FieldRef* linkField) {
  SelectQuery query;
  QStringList columns;
  // Columns follow part.fields, because the row source reads them by position.
  for (const ReportField& field : part.fields) columns << QuotedField(driver, field.ref);
  query.sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + FromClause(part, driver);

  QStringList conditions;
  if (linkField) {
    conditions << QuotedField(driver, *linkField) + QStringLiteral(" = ?");
    query.hasLinkPlaceholder = true;
  }
  // A blank clause is dropped along with its values, so no value is left without a placeholder.
  if (where && !where->clause.trimmed().isEmpty()) {
    // The parentheses keep an OR inside the selection together: without them "link = ? AND a OR b"
    // would let b through for any link value.
    conditions << u'(' + where->clause + u')';
    query.values += where->values;
  }
  if (!conditions.isEmpty()) query.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));

  QStringList order;
  // The sequence of part.sort is kept, so the first entry is the main sort key and later ones
  // order its ties.
  for (const SortField& sort : part.sort)
    order << QuotedField(driver, sort.ref) + (sort.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
  if (!order.isEmpty()) query.sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
  return query;
}

}  // namespace rpe
