// A database server that takes the connection and never answers: the
// unattended run gives up after the log-on timeout with the error on
// standard error, and ends with exit code 0.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "process/run_report.h"
#include "unattended/silent_server.h"

namespace {

TEST(SilentDatabaseServer, RunEndsWithTheErrorAndExitCodeZero) {
  const SilentServer server;
  ASSERT_TRUE(server.listening());
  QTemporaryDir dir;
  QFile report(dir.filePath("orders.json"));
  ASSERT_TRUE(report.open(QIODevice::WriteOnly));
  report.write(R"({
    "title": "Orders",
    "dataSource": { "driver": "QPSQL", "server": "localhost", "database": "shop", "user": "reader" },
    "tables": [ { "name": "orders" } ],
    "fields": [ { "field": "orders.id", "type": "number" } ]
  })");
  report.close();
  const QString html = dir.filePath("orders.html");

  const ReportRun run = RunReport({"Report[" + report.fileName() + "]",
                                   QStringLiteral("datasource[127.0.0.1:%1]").arg(server.port()),
                                   "Password[secret]", "Output[toHTML]", "FileName[" + html + "]"});
  EXPECT_FALSE(run.crashed) << "Report did not end by itself";
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
  EXPECT_TRUE(run.err.contains("Fehler")) << run.err.toStdString();
  EXPECT_TRUE(run.err.contains("Database server does not answer")) << run.err.toStdString();
  EXPECT_FALSE(run.err.contains("secret")) << run.err.toStdString();
  EXPECT_FALSE(QFile::exists(html));
}

}  // namespace
