#pragma once
// The sample tables copied onto a server that servers_run.sh started, read
// through the server's own ODBC driver the way the engine reads them.
#include "formula/sample_database.h"
#include "support/odbc_servers.h"

namespace formula_test {

class ServerSample {
 public:
  // Copies every row of `sample`'s tables onto the server, in columns of the
  // server's own types for the schema's. The PostgreSQL server may be read
  // through Qt's own driver (QPSQL) instead of ODBC.
  enum class Road { ODBC, QPSQL };
  ServerSample(const SampleDatabase& sample, const servers::OdbcServer& server, Road road = Road::ODBC);
  ~ServerSample();
  ServerSample(const ServerSample&) = delete;
  ServerSample& operator=(const ServerSample&) = delete;

  // The road's name, for test names.
  const char* name() const { return road_ == Road::QPSQL ? "QPSQL" : server_.name; }

  // The ids the formula's WHERE clause selects there, each fetched row
  // checked again where the clause asks for it; nullopt when it does not
  // translate. A query the server refuses is a test failure and selects nothing.
  std::optional<Ids> selectedBySql(const Formula& formula, const QString& table) const;

 private:
  const servers::OdbcServer& server_;
  Road road_;
  QString connection_;
  bool mySql_ = false;  // reached through ODBC
  bool logsTurnedOff_ = false;
};

}  // namespace formula_test
