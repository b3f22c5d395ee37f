#include "fake_engine_fixture.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "forms/exceptions.h"

namespace {

// A variable that a test sets but that is missing here keeps its value for later tests in the same
// process. FAKE_RPE_LOG is handled apart, since SetUp gives it a value.
const char* const kFakeVariables[] = {"FAKE_RPE_FAIL",   "FAKE_RPE_PARAMS",       "FAKE_RPE_FORMULA",
                                      "FAKE_RPE_TABLES", "FAKE_RPE_SUBREPORTS",   "FAKE_RPE_COPIES",
                                      "FAKE_RPE_WINDOW", "FAKE_RPE_ALLOW_PROMPT", "FAKE_RPE_EVENT_ON_CLOSE"};

std::string LogPath(const QTemporaryDir& dir) { return dir.filePath("engine.log").toStdString(); }

}  // namespace

void FakeEngineTest::SetUp() {
  ASSERT_TRUE(dir_.isValid());
  for (const char* name : kFakeVariables) env_.push_back(std::make_unique<test_support::ScopedEnv>(name, nullptr));
  SetEnv("FAKE_RPE_LOG", LogPath(dir_));
  reportFile_ = dir_.filePath("orders.rpt").toStdString();
  std::ofstream(reportFile_) << "report";
  UseEngine("v7");
}

void FakeEngineTest::TearDown() {
  while (!env_.empty()) env_.pop_back();
}

void FakeEngineTest::UseEngine(const std::string& variant) {
  SetEnv("LD_LIBRARY_PATH", std::string(FAKE_RPE_DIR) + "/" + variant);
}

std::string FakeEngineTest::EngineFile(const std::string& variant) {
  return std::string(FAKE_RPE_DIR) + "/" + variant + "/RPE32.DLL";
}

void FakeEngineTest::SetEnv(const char* name, const std::string& value) {
  env_.push_back(std::make_unique<test_support::ScopedEnv>(name, value.c_str()));
}

std::unique_ptr<component::TRpe> FakeEngineTest::MakeComponent() {
  auto rpe = std::make_unique<component::TRpe>(nullptr);
  // The handler keeps a pointer to the fixture, so a component must not outlive its test.
  rpe->OnError = [this](component::TRpe*, int16_t number, const std::string& text, bool& ignore) {
    errors_.push_back({number, text});
    ignore = ignoreErrors_;
  };
  rpe->SetLoadEngineOnUse(false);
  rpe->Loaded();
  return rpe;
}

std::unique_ptr<component::TRpe> FakeEngineTest::MakeComponentWithJob() {
  auto rpe = MakeComponent();
  rpe->SetReportName(reportFile_);
  // Listing the fields opens the job as well. EXPECT is used because ASSERT cannot return from a
  // function with a result.
  EXPECT_TRUE(rpe->ParamFields().Retrieve());
  return rpe;
}

std::optional<RaisedError> FakeEngineTest::ErrorOf(const std::function<void()>& operation) {
  // An error is recognised by the grown list, so one that was ignored and threw nothing is
  // returned too. Exceptions other than EAbort pass through.
  const size_t before = errors_.size();
  try {
    operation();
  } catch (const forms::EAbort&) {
  }
  if (errors_.size() == before) return std::nullopt;
  return errors_.back();
}

std::vector<std::string> FakeEngineTest::Calls() const {
  std::vector<std::string> lines;
  std::ifstream log(LogPath(dir_));
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FakeEngineTest::CallsOf(const std::string& name) const {
  std::vector<std::string> found;
  for (const std::string& line : Calls()) {
    // Matches the whole name, not a prefix: "RpeGetNTables 102" gives "102", and a call without
    // arguments gives an empty string.
    if (line == name)
      found.push_back("");
    else if (line.rfind(name + " ", 0) == 0)
      found.push_back(line.substr(name.size() + 1));
  }
  return found;
}

std::vector<std::string> FakeEngineTest::CallNamesAmong(const std::vector<std::string>& names) const {
  std::vector<std::string> found;
  for (const std::string& line : Calls()) {
    const std::string name = line.substr(0, line.find(' '));
    if (std::find(names.begin(), names.end(), name) != names.end()) found.push_back(name);
  }
  return found;
}

void FakeEngineTest::ClearCalls() const { QFile::remove(QString::fromStdString(LogPath(dir_))); }
