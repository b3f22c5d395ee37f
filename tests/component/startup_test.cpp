// Opening the engine when the owning form has been read: every road of the
// start-up, over the fake engine variants.
#include <gtest/gtest.h>

#include "fake_engine_fixture.h"
#include "forms/exceptions.h"

namespace {

// Opens means Loaded returns with no error event. Event means OnError is called once and Loaded
// then throws EAbort. Exception means another exception leaves Loaded and OnError is never called.
enum class Outcome { Opens, Event, Exception };

// The meaning of number and text depends on outcome, so a new row has to be filled to suit its
// outcome; className is compared for Exception alone and build for Opens alone.
struct StartupCase {
  const char* variant;  // "" = a folder without any engine
  Outcome outcome;
  int number;             // Event: the error number; Opens: the major version
  const char* text;       // Event: the error text; Exception: the message; Opens: FileVersion
  const char* className;  // Exception: the class
  int build;              // Opens: the build
};

const StartupCase kStartupCases[] = {
    {"v7", Outcome::Opens, 7, "7.0.0.193", "", 193},
    {"v7commas", Outcome::Opens, 7, "7,0,0,193", "", 193},
    {"v6", Outcome::Opens, 6, "6.0.0.0", "", 0},
    {"v5", Outcome::Opens, 5, "5.0.0.108", "", 108},
    {"", Outcome::Event, 103,
     "Failed to obtain Version Information from RPE32.DLL\nFunction: GetFileVersionInfoSize", "", 0},
    {"noversion", Outcome::Event, 103,
     "Failed to obtain Version Information from RPE32.DLL\nFunction: GetFileVersionInfoSize", "", 0},
    {"unloadable", Outcome::Event, 100, "Unable to open RPE32.DLL", "", 0},
    {"noopen", Outcome::Event, 104, "Failed to load function from RPE32.DLL\nFunction: RpeOpenEngine", "", 0},
    {"openfails", Outcome::Event, 101, "Print engine could not be opened\nMethod: OpenPrintEngine", "", 0},
    {"v5old", Outcome::Exception, 0,
     "Error:102 Incompatible RPE version: requires 5.x.x.108 or higher\nRPE32.DLL being loaded: 5.0.0.107",
     "ERpeError", 0},
    {"unknown", Outcome::Exception, 0,
     "Error:102 Incompatible RPE version: requires 5.x.x.108 or higher\nRPE32.DLL being loaded: Unknown",
     "ERpeError", 0},
    {"twoparts", Outcome::Exception, 0, "'' ist kein gültiger Integerwert", "EConvertError", 0},
};

// GoogleTest finds this overload through the argument's type; without it a failing case would be
// shown as the raw bytes of the struct.
void PrintTo(const StartupCase& c, std::ostream* out) { *out << c.variant; }

class StartupTest : public FakeEngineTest, public testing::WithParamInterface<StartupCase> {};

TEST_P(StartupTest, OpensTheEngineOrTakesItsFailureRoad) {
  const StartupCase& c = GetParam();
  if (*c.variant) {
    UseEngine(c.variant);
  } else {
    // UseEngine is not called on this branch, so the library path is pointed at the test's own
    // folder with no variant chosen.
    SetEnv("LD_LIBRARY_PATH", dir_.path().toStdString());
  }
  component::TRpe rpe(nullptr);
  // The handler only records and leaves its bool argument untouched, so the EAbort expected below
  // is what follows when a handler changes nothing. errors_ belongs to the fixture and outlives
  // the local rpe.
  rpe.OnError = [this](component::TRpe*, int16_t number, const std::string& text, bool&) {
    errors_.push_back({number, text});
  };
  // With loading on use left on, Loaded would not open the engine and no row would reach its
  // outcome.
  rpe.SetLoadEngineOnUse(false);

  switch (c.outcome) {
    case Outcome::Opens:
      rpe.Loaded();
      EXPECT_TRUE(errors_.empty());
      EXPECT_EQ(rpe.Version().FileVersion, c.text);
      EXPECT_EQ(rpe.Version().Major, c.number);
      EXPECT_EQ(rpe.Version().Minor, c.build);
      // The major version sits in the high byte: 7 gives 7 << 8 = 0x0700, and 5 gives 0x0500.
      EXPECT_EQ(rpe.Version().DLL, c.number << 8);
      // The list fixes order and number alike: the engine is opened once, and its version is asked
      // for twice afterwards.
      EXPECT_EQ(CallNamesAmong({"RpeOpenEngine", "RpeGetVersion"}),
                (std::vector<std::string>{"RpeOpenEngine", "RpeGetVersion", "RpeGetVersion"}));
      break;
    case Outcome::Event:
      EXPECT_THROW(rpe.Loaded(), forms::EAbort);
      // This has to be an ASSERT, because the next lines index errors_[0] and an empty list must
      // end the test here.
      ASSERT_EQ(errors_.size(), 1u);
      EXPECT_EQ(errors_[0].number, c.number);
      EXPECT_EQ(errors_[0].text, c.text);
      EXPECT_EQ(rpe.LastErrorString(), c.text);
      EXPECT_EQ(rpe.LastErrorNumber(), c.number);
      break;
    case Outcome::Exception:
      // A plain try block is used because both the class name and the message are compared. FAIL
      // leaves the test when Loaded returns normally, so a row cannot pass without an exception.
      try {
        rpe.Loaded();
        FAIL() << "the engine was opened";
      } catch (const forms::Exception& error) {
        EXPECT_STREQ(error.ClassName(), c.className);
        EXPECT_EQ(error.Message(), c.text);
      }
      EXPECT_TRUE(errors_.empty()) << "no error event for this road";
      // The version is judged before the engine is opened, so a refused version leaves nothing to
      // close.
      EXPECT_FALSE(WasCalled("RpeOpenEngine"));
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(Engines, StartupTest, testing::ValuesIn(kStartupCases),
                         [](const testing::TestParamInfo<StartupCase>& info) {
                           // GoogleTest needs a non-empty, unique name for each case, so the row
                           // with the empty variant is called "none".
                           return *info.param.variant ? std::string(info.param.variant) : std::string("none");
                         });

using EngineLifetimeTest = FakeEngineTest;

TEST_F(EngineLifetimeTest, RefusedOpeningClosesTheEngineBeforeReporting) {
  UseEngine("openfails");
  // Held by pointer so that the component can be destroyed in mid-test and the close calls counted
  // afterwards.
  auto rpe = std::make_unique<component::TRpe>(nullptr);
  rpe->OnError = [this](component::TRpe*, int16_t number, const std::string& text, bool&) {
    // The engine is closed by the time the error is reported.
    EXPECT_EQ(CallNamesAmong({"RpeOpenEngine", "RpeCloseEngine"}),
              (std::vector<std::string>{"RpeOpenEngine", "RpeCloseEngine"}));
    errors_.push_back({number, text});
  };
  rpe->SetLoadEngineOnUse(false);
  EXPECT_THROW(rpe->Loaded(), forms::EAbort);
  // Destruction is the second occasion on which the engine could be closed; the count below still
  // has to be one.
  rpe.reset();
  EXPECT_EQ(CallsOf("RpeCloseEngine").size(), 1u) << "closed once, not again at destruction";
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(EngineLifetimeTest, LoadEngineOnUseWaitsForTheFirstUse) {
  component::TRpe rpe(nullptr);
  // SetLoadEngineOnUse is not called here, so this also pins down the default: a new component
  // waits with the engine.
  rpe.Loaded();
  EXPECT_FALSE(WasCalled("RpeOpenEngine"));
  rpe.SetReportName(reportFile_);
  // Retrieving the parameter fields needs an open job, so this one call opens first the engine and
  // then the job.
  EXPECT_TRUE(rpe.ParamFields().Retrieve());
  EXPECT_EQ(CallNamesAmong({"RpeOpenEngine", "RpeOpenPrintJob"}),
            (std::vector<std::string>{"RpeOpenEngine", "RpeOpenPrintJob"}));
}

TEST_F(EngineLifetimeTest, DestructionClosesTheJobThenTheEngine) {
  // The component is a temporary that reset destroys at once, so both close calls are logged
  // before the next line.
  MakeComponentWithJob().reset();
  EXPECT_EQ(CallNamesAmong({"RpeClosePrintJob", "RpeCloseEngine"}),
            (std::vector<std::string>{"RpeClosePrintJob", "RpeCloseEngine"}));
  // One entry with the argument 1 shows that the job was closed exactly once.
  EXPECT_EQ(CallsOf("RpeClosePrintJob"), std::vector<std::string>{"1"});
}

// With no OnError set, the error keeps the text of the noopen row above but gains the prefix
// "Error:104 ", as the number has no other way to reach the caller.
TEST_F(EngineLifetimeTest, WithoutAHandlerAnErrorIsRaisedAsERpeError) {
  UseEngine("noopen");
  component::TRpe rpe(nullptr);
  rpe.SetLoadEngineOnUse(false);
  try {
    rpe.Loaded();
    FAIL() << "no error";
  } catch (const component::ERpeError& error) {
    EXPECT_EQ(error.Message(), "Error:104 Failed to load function from RPE32.DLL\nFunction: RpeOpenEngine");
  }
}

}  // namespace
