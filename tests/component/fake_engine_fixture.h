#pragma once
// A report component on one of the fake engines, with what it reported and
// what the engine was asked.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "component/trpe.h"
#include "support/scoped_env.h"

struct RaisedError {
  int16_t number;
  std::string text;
};

class FakeEngineTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The engine the component will find: a variant folder of the fakes.
  void UseEngine(const std::string& variant);
  static std::string EngineFile(const std::string& variant);
  // Sets a variable until the test ends.
  void SetEnv(const char* name, const std::string& value);

  // A component whose OnError records each error and leaves IgnoreError as
  // ignoreErrors says; the engine opened as the program's stored form does.
  std::unique_ptr<component::TRpe> MakeComponent();
  // A component with its report job open (parameter fields listed).
  std::unique_ptr<component::TRpe> MakeComponentWithJob();

  // Runs `operation`, dropping the silent abort; the last error raised in it.
  std::optional<RaisedError> ErrorOf(const std::function<void()>& operation);

  // The engine calls so far, one line each ("Name arg arg ...").
  std::vector<std::string> Calls() const;
  // The lines of calls named `name`, without the name.
  std::vector<std::string> CallsOf(const std::string& name) const;
  bool WasCalled(const std::string& name) const { return !CallsOf(name).empty(); }
  // The names of the calls, of those in `names` only, in order.
  std::vector<std::string> CallNamesAmong(const std::vector<std::string>& names) const;
  void ClearCalls() const;

  QTemporaryDir dir_;
  std::string reportFile_;
  std::vector<RaisedError> errors_;
  bool ignoreErrors_ = false;

 private:
  std::vector<std::unique_ptr<test_support::ScopedEnv>> env_;  // undone last first
};
