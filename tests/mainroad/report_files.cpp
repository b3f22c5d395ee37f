#include "mainroad/report_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace fixture {
namespace {

// Separators that no fixture value holds.
const QString kFieldSeparator = QStringLiteral("\x1f");
const QString kRowSeparator = QStringLiteral("\x1e");

bool RunSqlite(const QStringList& arguments, const QByteArray& input, QByteArray* output) {
  QProcess sqlite;
  sqlite.start(QStringLiteral("sqlite3"), arguments);
  if (!sqlite.waitForStarted()) {
    ADD_FAILURE() << "sqlite3 does not start";
    return false;
  }
  sqlite.write(input);
  // Ends the standard input, so that sqlite3 finishes instead of waiting for more SQL.
  sqlite.closeWriteChannel();
  sqlite.waitForFinished(-1);
  if (sqlite.exitStatus() != QProcess::NormalExit || sqlite.exitCode() != 0) {
    ADD_FAILURE() << "sqlite3 " << arguments.join(' ').toStdString() << ": "
                  << sqlite.readAllStandardError().toStdString();
    return false;
  }
  if (output) *output = sqlite.readAllStandardOutput();
  return true;
}

}  // namespace

bool MakeSqliteDatabase(const QString& file, const QByteArray& sql) {
  // With -bail the program stops at the first SQL error instead of running the rest of the script.
  return RunSqlite({QStringLiteral("-bail"), QStringLiteral("-batch"), file}, sql, nullptr);
}

bool WriteFile(const QString& file, const QByteArray& content) {
  QFile out(file);
  if (!out.open(QIODevice::WriteOnly) || out.write(content) != content.size()) {
    ADD_FAILURE() << "cannot write " << file.toStdString();
    return false;
  }
  return true;
}

QByteArray ReadFile(const QString& file) {
  QFile in(file);
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QVector<QStringList> SqliteRows(const QString& database, const QString& sql) {
  QByteArray output;
  QVector<QStringList> rows;
  if (!RunSqlite({QStringLiteral("-readonly"), QStringLiteral("-batch"), QStringLiteral("-separator"),
                  kFieldSeparator, QStringLiteral("-newline"), kRowSeparator, database, sql},
                 {}, &output))
    return rows;
  QStringList lines = QString::fromUtf8(output).split(kRowSeparator);
  // Two rows split into three parts, the last one empty. No output splits into one empty part, so
  // removing it gives no rows.
  lines.removeLast();  // after the last row's separator
  for (const QString& row : lines) rows << row.split(kFieldSeparator);
  return rows;
}

QStringList FolderEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

QByteArray Filled(QByteArray text, const QList<std::pair<QByteArray, QString>>& values) {
  // Values go in one after another, so a later key is also replaced inside an earlier value.
  for (const auto& [key, value] : values) text.replace("@" + key + "@", value.toUtf8());
  return text;
}

QString ShownFileName(const QString& path) {
  return QFileInfo(path).absoluteFilePath().replace(u'.', QChar(0x2024));
}

}  // namespace fixture
