// A database server that takes the connection and never answers: the
// unattended run gives up after the log-on timeout with the error on
// standard error, and ends with exit code 0.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "process/run_report.h"

namespace {

// Listens on a free port of 127.0.0.1 and never accepts: the kernel
// completes each connection, and nothing ever answers on it.
class SilentServer {
 public:
  SilentServer() : fd_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd_, 16) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      ADD_FAILURE() << "no listening socket";
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

TEST(SilentDatabaseServer, RunEndsWithTheErrorAndExitCodeZero) {
  const SilentServer server;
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
