#pragma once
// Fixture files of the process-level tests: SQLite databases made from SQL
// text with the sqlite3 program, report files, and reading back results.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>
#include <ostream>

// Texts in test failures and messages, readable.
inline std::ostream& operator<<(std::ostream& out, const QString& text) { return out << text.toStdString(); }

namespace fixture {

// Each returns false, with the reason as a test failure, when it cannot.
bool MakeSqliteDatabase(const QString& file, const QByteArray& sql);
bool WriteFile(const QString& file, const QByteArray& content);

// The file's bytes, or an empty array when it cannot be read.
QByteArray ReadFile(const QString& file);

// The rows of a query as the sqlite3 program gives them, NULL as "".
QVector<QStringList> SqliteRows(const QString& database, const QString& sql);

// The names in a folder, hidden ones included, sorted.
QStringList FolderEntries(const QString& folder);

// A file's absolute name as the first sentence of an error shows it: its
// full stops written as the one-dot leader U+2024.
QString ShownFileName(const QString& path);

// `text` with every "@KEY@" replaced by its value.
QByteArray Filled(QByteArray text, const QList<std::pair<QByteArray, QString>>& values);

}  // namespace fixture
