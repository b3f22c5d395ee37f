#pragma once
// Files the engine tests work on: SQLite databases made from SQL text, report
// files, and what an HTML report holds.
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <ostream>

// Texts in test failures, readable.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A file name as a message shows it in its first sentence: its full stops
// written as one-dot leaders, so that the sentence does not end in the name.
inline QString AsNamed(QString name) { return name.replace(u'.', QChar(0x2024)); }

namespace engine_test {

// Makes a SQLite database file from SQL text with the sqlite3 program.
void MakeDatabase(const QString& file, const QString& sql);
void WriteFile(const QString& file, const QByteArray& content);
QString ReadFile(const QString& file);

// Rows of a SQL query on a SQLite database, as the sqlite3 program prints
// them ("|" between values).
QVector<QStringList> QueryRows(const QString& database, const QString& sql);

// The <TD> rows of an HTML report, cells unescaped; `table` picks the n-th
// table (0: the main report's records).
QVector<QStringList> HtmlRows(const QString& html, int table = 0);

// The names in a folder, hidden ones included.
QStringList FolderEntries(const QString& folder);

// A small shop: customers and their orders, with texts that need escaping.
extern const char* const kShopSql;
// A report on it: orders joined to customers, a parameter, a stored formula,
// a linked subreport of the order's items; "server" is the database file.
QByteArray ShopReport(const QString& server);

}  // namespace engine_test
