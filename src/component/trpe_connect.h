#pragma once
#include <string>

namespace component {

// A report's log-on, handed to the engine for its first table. With
// Propagate the main report's values serve the subreports as well.
class TRpeConnect {
 public:
  void SetServerName(const std::string& value) { serverName_ = value; }
  void SetUserID(const std::string& value) { userID_ = value; }
  void SetPassword(const std::string& value) { password_ = value; }
  void SetDatabaseName(const std::string& value) { databaseName_ = value; }
  void SetPropagate(bool value) { propagate_ = value; }
  const std::string& ServerName() const { return serverName_; }
  const std::string& UserID() const { return userID_; }
  const std::string& Password() const { return password_; }
  const std::string& DatabaseName() const { return databaseName_; }
  bool Propagate() const { return propagate_; }

 private:
  std::string serverName_, userID_, password_, databaseName_;
  bool propagate_ = false;
};

}  // namespace component
