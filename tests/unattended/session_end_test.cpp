// The end of the session (SIGTERM, SIGHUP, SIGINT) while a long report is
// being written to HTML: the program ends with exit code 0, drops the report
// and leaves an existing file with its old content and nothing beside it.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

#include "process/run_report.h"

namespace {

// Large enough to keep the export busy while the test notices the open file and sends the signal.
constexpr int kRows = 1000000;

struct Signal {
  const char* name;
  int number;
};
void PrintTo(const Signal& s, std::ostream* os) { *os << s.name; }

class SessionEnd : public ::testing::TestWithParam<Signal> {
 protected:
  // One database of a million rows for all cases; made from SQL text.
  static void SetUpTestSuite() {
    // Held by pointer so that TearDownTestSuite decides when the folder and its database are
    // deleted, after the last signal case.
    data_ = new QTemporaryDir;
    {
      // The inner block destroys `db` and `query` before removeDatabase, which Qt requires: a
      // connection still in use must not be removed.
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rows");
      db.setDatabaseName(data_->filePath("rows.db"));
      ASSERT_TRUE(db.open());
      QSqlQuery query(db);
      ASSERT_TRUE(query.exec("CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL)"));
      // The recursive query starts at 1 and adds 1 while i is below kRows, so ids run from 1 to
      // 1000000 without a million separate inserts; the first name is "Posten 1 für Jörg".
      ASSERT_TRUE(query.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                                            " INSERT INTO items SELECT i, 'Posten ' || i || ' für Jörg' FROM n")
                                 .arg(kRows)))
          << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("rows");
    QFile report(data_->filePath("rows.json"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write(QStringLiteral(R"({
      "title": "Items",
      "dataSource": { "driver": "QSQLITE", "server": "%1" },
      "tables": [ { "name": "items" } ],
      "fields": [ { "field": "items.id", "type": "number" }, { "field": "items.name", "type": "string" } ],
      "sort": [ { "field": "items.id", "direction": "descending" } ]
    })")
                     .arg(data_->filePath("rows.db"))
                     .toUtf8());
  }
  static void TearDownTestSuite() {
    delete data_;
    data_ = nullptr;
  }
  static QTemporaryDir* data_;
};
QTemporaryDir* SessionEnd::data_ = nullptr;

// Whether the process has a file open in `folder`: the export being written.
bool WritesInto(qint64 pid, const QString& folder) {
  // Linux lists each open descriptor here as a symbolic link to its file. Once the process is gone
  // the list is empty and the result is false. The added slash keeps a folder such as /tmp/ab from
  // matching /tmp/a.
  const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
  for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
    if (QFile::symLinkTarget(fds.filePath(fd)).startsWith(folder + u'/')) return true;
  return false;
}

TEST_P(SessionEnd, DropsTheReportAndKeepsTheOldFile) {
  QTemporaryDir out;
  const QString html = out.filePath("rows.html");
  QFile old(html);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("old content\n");
  old.close();

  // Started directly and not through RunReport, which returns only after the end, while this test
  // needs the process id during the run.
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  process.setProcessEnvironment(env);
  process.start(ReportBinDir() + "/Report",
                {"Report[" + data_->filePath("rows.json") + "]", "Output[toHTML]", "FileName[" + html + "]"});
  ASSERT_TRUE(process.waitForStarted());
  // The wait of 5 ms is both the pause between two looks and the check that the program is still
  // running; if it ends early, the test stops here with its error output.
  while (!WritesInto(process.processId(), out.path()))
    ASSERT_FALSE(process.waitForFinished(5))
        << "the run ended before it was being written: " << process.readAllStandardError().toStdString();
  kill(pid_t(process.processId()), GetParam().number);
  // Kills a program that ignores the signal, so that no child outlives the failed test.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    FAIL() << "Report did not end after " << GetParam().name;
  }

  // A process that dies from an unhandled signal reports CrashExit, so NormalExit shows that the
  // program dealt with the signal itself.
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0);
  EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  const QByteArray kept = old.readAll();
  // Compared inside EXPECT_TRUE so that a failure prints the size and not a whole exported report.
  EXPECT_TRUE(kept == "old content\n") << "the file holds " << kept.size() << " other bytes";
  // Hidden files are listed too, so a leftover temporary file with a leading dot would also fail
  // the test.
  EXPECT_EQ(QDir(out.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rows.html"});
}

// Each signal gets its own run and its own output folder; only the database and the report
// definition are shared.
INSTANTIATE_TEST_SUITE_P(Signals, SessionEnd,
                         ::testing::Values(Signal{"SIGTERM", SIGTERM}, Signal{"SIGHUP", SIGHUP},
                                           Signal{"SIGINT", SIGINT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
