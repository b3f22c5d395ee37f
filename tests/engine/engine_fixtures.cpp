/*
 * Prepares the database and report that the engine tests run on, and turns both the expected and
 * the actual results into lists of cell texts that can be compared directly. Databases are made
 * and queried through the sqlite3 program, which must be on the path, so the expected rows do not
 * pass through the engine. The shop's SQL and the report's JSON belong together: a table or column
 * renamed in one has to be renamed in the other.
 */
#include "engine_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace engine_test {

// With -bail sqlite3 stops at the first failing statement and exits with an error code, which the
// last check reports. A failed ASSERT leaves only this function; the calling test goes on.
void MakeDatabase(const QString& file, const QString& sql) {
  QProcess sqlite;
  sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), file});
  ASSERT_TRUE(sqlite.waitForStarted());
  sqlite.write(sql.toUtf8());
  // End of input is what makes sqlite3 finish; without it the wait below would run into its
  // timeout.
  sqlite.closeWriteChannel();
  ASSERT_TRUE(sqlite.waitForFinished());
  ASSERT_EQ(sqlite.exitCode(), 0) << sqlite.readAllStandardError().toStdString();
}

void WriteFile(const QString& file, const QByteArray& content) {
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write(content);
}

QString ReadFile(const QString& file) {
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(in.readAll());
}

// Values must contain neither "|" nor a line break, as the output is split at both. A failed query
// gives no rows, just as an empty result does.
QVector<QStringList> QueryRows(const QString& database, const QString& sql) {
  QProcess sqlite;
  sqlite.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), database, sql});
  sqlite.waitForFinished();
  QVector<QStringList> rows;
  for (const QString& line : QString::fromUtf8(sqlite.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts))
    rows << line.split(u'|');
  return rows;
}

namespace {

// The ampersand comes last so that nothing is unescaped twice: "&amp;lt;" has to end as "&lt;",
// not as "<".
QString Unescaped(QString html) {
  return html.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&#34;"), QStringLiteral("\""))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

}  // namespace

QVector<QStringList> HtmlRows(const QString& html, int table) {
  // The dot does not match a line break, so the row that wraps a subreport, whose cell starts with
  // one, is not taken for a row of values.
  static const QRegularExpression tag(QStringLiteral("<TABLE[^>]*>|</TABLE>|<TR>(?:<TD[^>]*>.*?</TD>)+</TR>"));
  static const QRegularExpression cell(QStringLiteral("<TD[^>]*>(.*?)</TD>"));
  QVector<QStringList> rows;
  int tablesSeen = 0, depth = 0;
  bool inside = false;
  for (auto it = tag.globalMatch(html); it.hasNext();) {
    const QString text = it.next().captured();
    if (text.startsWith(u"<TABLE")) {
      // Tables are numbered by their opening tags, nested ones included, until the wanted one is
      // found. For table 1 the first tag raises the count to 1 and the second, often a subreport
      // inside the first, matches. From then on only the depth changes, and the search ends when
      // it is back at 0.
      if (!inside && tablesSeen++ == table) inside = true;
      if (inside) ++depth;
    } else if (text == u"</TABLE>") {
      if (inside && --depth == 0) break;
    } else if (inside && depth == 1) {  // the table's own rows, not a nested table's
      QStringList cells;
      for (auto c = cell.globalMatch(text); c.hasNext();) cells << Unescaped(c.next().captured(1));
      rows << cells;
    }
  }
  return rows;
}

QStringList FolderEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Names and products carry <, &, quotes and umlauts, so escaping and encoding are both exercised.
// Order 13 is the one that the report's default date leaves out.
const char* const kShopSql = R"sql(
CREATE TABLE customers (id INTEGER PRIMARY KEY, name TEXT, city TEXT);
CREATE TABLE orders (id INTEGER PRIMARY KEY, customer_id INTEGER, placed TEXT, total REAL, paid INTEGER);
CREATE TABLE items (order_id INTEGER, line INTEGER, product TEXT, quantity INTEGER);
INSERT INTO customers VALUES (1, 'Anna <Admin>', 'Berlin'), (2, 'Bob & "Sons"', 'Köln'), (3, 'Zoë', 'Zürich');
INSERT INTO orders VALUES
  (10, 1, '2024-01-05', 12.5, 1), (11, 2, '2024-02-10', 99.95, 0), (12, 1, '2024-03-15', 250, 1),
  (13, 3, '2023-12-31', 7.25, 0), (14, 2, '2024-04-01', 40, 1);
INSERT INTO items VALUES (10, 1, 'Tea', 2), (10, 2, 'Cup', 1), (11, 1, 'Kettle <XL>', 1), (12, 1, 'Tea', 20),
  (14, 1, 'Milk & Honey', 4), (14, 2, 'Cup', 3);
)sql";

// The server name is put into a JSON string unescaped, so it must hold no quotes or backslashes.
QByteArray ShopReport(const QString& server) {
  QString json = QStringLiteral(R"json({
  "title": "Orders from {?Since}",
  "dataSource": { "driver": "QSQLITE", "server": "@SERVER@" },
  "tables": [ { "name": "orders", "alias": "o" }, { "name": "customers" } ],
  "links": [ { "from": "o.customer_id", "to": "customers.id" } ],
  "fields": [
    { "field": "o.id", "heading": "Order", "type": "number" },
    { "field": "customers.name", "heading": "Customer of {?Since}", "type": "string" },
    { "field": "o.placed", "heading": "Placed", "type": "date" },
    { "field": "o.total", "heading": "Total", "type": "currency" },
    { "field": "o.paid", "heading": "Paid", "type": "boolean" }
  ],
  "sort": [ { "field": "o.id" } ],
  "selectionFormula": "{o.placed} >= {?Since}",
  "parameters": [
    { "name": "Since", "prompt": "Orders since", "type": "date", "default": "2024-01-01" },
    { "name": "Customer", "type": "string", "default": "" }
  ],
  "sections": {
    "reportHeader": { "text": ["Shop report since {?Since}"] },
    "details": { "subreports": [ {
      "name": "Items",
      "tables": [ { "name": "items" } ],
      "fields": [
        { "field": "items.product", "heading": "Product", "type": "string" },
        { "field": "items.quantity", "heading": "Quantity", "type": "number" }
      ],
      "sort": [ { "field": "items.line" } ],
      "link": { "field": "items.order_id", "mainField": "o.id" }
    } ] },
    "reportFooter": { "text": ["End"] }
  }
})json");
  return json.replace(QStringLiteral("@SERVER@"), server).toUtf8();
}

}  // namespace engine_test
