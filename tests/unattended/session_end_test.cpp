// The end of the session (SIGTERM, SIGHUP, SIGINT) ends the program with
// exit code 0 and drops the report, whatever the run is doing: writing a
// long report to HTML, or waiting where it cannot serve its event loop. An
// existing file keeps its old content.
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <memory>
#include <tuple>

#include "engine/engine_fixtures.h"
#include "process/run_report.h"
#include "unattended/silent_server.h"

namespace {

using engine_test::ReadFile;
using engine_test::WriteFile;

constexpr int kRows = 1000000;
// Only a hang guard: the run is expected to end well within it.
constexpr int kEndMs = 20000;

struct Signal {
  const char* name;
  int number;
};
void PrintTo(const Signal& s, std::ostream* os) { *os << s.name; }
const auto kSignals =
    ::testing::Values(Signal{"SIGTERM", SIGTERM}, Signal{"SIGHUP", SIGHUP}, Signal{"SIGINT", SIGINT});

// One SQLite database of a million items, all in one batch, made from SQL
// text when a case first needs it.
const QTemporaryDir& Data() {
  static QTemporaryDir* data = [] {
    auto* dir = new QTemporaryDir;
    {
      QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rows");
      db.setDatabaseName(dir->filePath("rows.db"));
      EXPECT_TRUE(db.open());
      QSqlQuery query(db);
      EXPECT_TRUE(query.exec(
          "CREATE TABLE items (id INTEGER PRIMARY KEY, name TEXT NOT NULL, batch INTEGER NOT NULL)"));
      EXPECT_TRUE(query.exec(
          QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                         " INSERT INTO items SELECT i, 'Posten ' || i || ' für Jörg', 1 FROM n")
              .arg(kRows)))
          << query.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase("rows");
    return dir;
  }();
  return *data;
}

QString DataSource() {
  return QStringLiteral(R"("dataSource": { "driver": "QSQLITE", "server": "%1" })")
      .arg(Data().filePath("rows.db"));
}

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

// Whether the process waits in the open of a FIFO for a writer to come.
bool WaitsForFifoWriter(qint64 pid) {
  return ReadFile(QStringLiteral("/proc/%1/wchan").arg(pid)) == "wait_for_partner";
}

// A headless run of Report, into an export folder holding an old file.
class SignalledRun {
 public:
  SignalledRun() {
    html_ = out_.filePath("rows.html");
    WriteFile(html_, kOldContent);
  }
  const QString& html() const { return html_; }
  QString folder() const { return out_.path(); }
  QProcess& process() { return process_; }

  void start(const QStringList& arguments, const QProcessEnvironment& extra = QProcessEnvironment()) {
    process_.setProcessEnvironment(ReportEnvironment({}, extra));
    process_.setStandardInputFile(QProcess::nullDevice());
    process_.start(ReportBinDir() + "/Report", arguments);
    ASSERT_TRUE(process_.waitForStarted());
  }

  // Waits until `reached` holds for the running process.
  void waitUntil(const std::function<bool()>& reached) {
    QDeadlineTimer deadline(60000);
    while (!reached()) {
      ASSERT_FALSE(process_.waitForFinished(5))
          << "the run ended before the point: " << process_.readAllStandardError().toStdString();
      ASSERT_FALSE(deadline.hasExpired()) << "the run did not come to the point";
    }
  }

  // Sends `signal` and checks that the run ends with exit code 0 at once,
  // not by failing, and leaves the old file as it was with nothing beside it.
  void endWith(const Signal& signal) {
    if (::testing::Test::HasFatalFailure()) return;  // it never came to the point
    kill(pid_t(process_.processId()), signal.number);
    if (!process_.waitForFinished(kEndMs)) {
      process_.kill();
      process_.waitForFinished();
      FAIL() << "Report did not end after " << signal.name;
    }
    EXPECT_EQ(process_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_.exitCode(), 0);
    EXPECT_TRUE(process_.readAllStandardOutput().isEmpty());
    const QByteArray err = process_.readAllStandardError();
    EXPECT_FALSE(err.contains("Fehler")) << "the run ended by failing: " << err.toStdString();
    const QString kept = ReadFile(html_);
    EXPECT_TRUE(kept == kOldContent) << "the file holds " << kept.size() << " other bytes";
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{"rows.html"});
  }

 private:
  static constexpr const char* kOldContent = "old content\n";
  QTemporaryDir out_;
  QString html_;
  QProcess process_;
};

class SessionEnd : public ::testing::TestWithParam<Signal> {};

TEST_P(SessionEnd, DropsTheReportAndKeepsTheOldFile) {
  const QString report = Data().filePath("rows.json");
  WriteFile(report, QStringLiteral(R"({
      "title": "Items", %1,
      "tables": [ { "name": "items" } ],
      "fields": [ { "field": "items.id", "type": "number" }, { "field": "items.name", "type": "string" } ],
      "sort": [ { "field": "items.id", "direction": "descending" } ]
    })")
                        .arg(DataSource())
                        .toUtf8());
  SignalledRun run;
  run.start({"Report[" + report + "]", "Output[toHTML]", "FileName[" + run.html() + "]"});
  const qint64 pid = run.process().processId();
  run.waitUntil([&] { return WritesInto(pid, run.folder()); });
  run.endWith(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEnd, kSignals,
                         [](const auto& info) { return std::string(info.param.name); });

// Where a run waits without coming back to its event loop: only the process
// itself can end it then.
struct Waiting {
  const char* name;
  // Starts `run` and returns once it waits at the point.
  void (*enter)(SignalledRun& run, const QTemporaryDir& scratch);
};
void PrintTo(const Waiting& w, std::ostream* os) { *os << w.name; }

// The start at an X display that takes the connection and never answers:
// the program waits before it has a window system, let alone a form.
void ConnectToSilentDisplay(SignalledRun& run, const QTemporaryDir& scratch) {
  // Display n listens on TCP port 6000 + n; one far above the usual ones.
  static const std::unique_ptr<SilentServer> display = [] {
    for (int number = 50; number < 100; ++number)
      if (auto server = std::make_unique<SilentServer>(6000 + number); server->listening()) return server;
    return std::unique_ptr<SilentServer>();
  }();
  ASSERT_TRUE(display) << "no free display port";
  const QString report = scratch.filePath("orders.json");
  WriteFile(report, "{}");
  QProcessEnvironment env;
  env.insert("DISPLAY", QStringLiteral("127.0.0.1:%1").arg(display->port() - 6000));
  run.start({"Report[" + report + "]", "Output[toHTML]", "FileName[" + run.html() + "]"}, env);
  run.waitUntil([] { return display->callerCame(10); });
}

// Log-on at a PostgreSQL server that takes the connection and never answers.
void ConnectToSilentServer(SignalledRun& run, const QTemporaryDir& scratch) {
  static SilentServer server;
  ASSERT_TRUE(server.listening());
  const QString report = scratch.filePath("orders.json");
  WriteFile(report, R"({
    "title": "Orders",
    "dataSource": { "driver": "QPSQL", "server": "localhost", "database": "shop", "user": "reader" },
    "tables": [ { "name": "orders" } ],
    "fields": [ { "field": "orders.id", "type": "number" } ]
  })");
  run.start({"Report[" + report + "]", QStringLiteral("datasource[127.0.0.1:%1]").arg(server.port()),
             "Password[secret]", "Output[toHTML]", "FileName[" + run.html() + "]"});
  run.waitUntil([] { return server.callerCame(10); });
}

// An ODBC data source looked up in a list of data sources (ODBCINI) that is
// a FIFO: the driver manager's open of it waits for a writer.
void OpenDataSourceListFifo(SignalledRun& run, const QTemporaryDir& scratch) {
  const QString list = scratch.filePath("odbc.ini");
  ASSERT_EQ(mkfifo(QFile::encodeName(list).constData(), 0600), 0);
  const QString report = scratch.filePath("orders.json");
  WriteFile(report, R"({
    "title": "Orders",
    "dataSource": { "driver": "QODBC", "server": "DSN=shop" },
    "tables": [ { "name": "orders" } ],
    "fields": [ { "field": "orders.id", "type": "number" } ]
  })");
  QProcessEnvironment env;
  env.insert("ODBCINI", list);
  run.start({"Report[" + report + "]", "Output[toHTML]", "FileName[" + run.html() + "]"}, env);
  const qint64 pid = run.process().processId();
  run.waitUntil([pid] { return WaitsForFifoWriter(pid); });
}

// An export whose query pairs every item with every other one and selects
// none of the pairs: the database works on its first row for hours.
void ExportEndlessQuery(SignalledRun& run, const QTemporaryDir& scratch) {
  const QString report = scratch.filePath("pairs.json");
  WriteFile(report, QStringLiteral(R"({
    "title": "Pairs", %1,
    "tables": [ { "name": "items", "alias": "a" }, { "name": "items", "alias": "b" } ],
    "links": [ { "from": "a.batch", "to": "b.batch" } ],
    "fields": [ { "field": "a.id", "type": "number" }, { "field": "b.id", "type": "number" } ],
    "selectionFormula": "{a.id} + {b.id} < 0"
  })")
                        .arg(DataSource())
                        .toUtf8());
  run.start({"Report[" + report + "]", "Output[toHTML]", "FileName[" + run.html() + "]"});
  const qint64 pid = run.process().processId();
  const QString folder = run.folder();
  run.waitUntil([pid, folder] { return WritesInto(pid, folder); });
}

class SessionEndWhileWaiting : public ::testing::TestWithParam<std::tuple<Waiting, Signal>> {};

TEST_P(SessionEndWhileWaiting, EndsAtOnceAndKeepsTheOldFile) {
  const auto& [waiting, signal] = GetParam();
  QTemporaryDir scratch;
  SignalledRun run;
  waiting.enter(run, scratch);
  run.endWith(signal);
}

INSTANTIATE_TEST_SUITE_P(
    Points, SessionEndWhileWaiting,
    ::testing::Combine(::testing::Values(Waiting{"SilentDisplay", ConnectToSilentDisplay},
                                         Waiting{"SilentDatabaseServer", ConnectToSilentServer},
                                         Waiting{"DataSourceListFifo", OpenDataSourceListFifo},
                                         Waiting{"EndlessQuery", ExportEndlessQuery}),
                       kSignals),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    });

}  // namespace
