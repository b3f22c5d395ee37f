// The engine's window events: what reaches wOnCloseWindow and what the engine
// is answered; and the window-state setter on an open preview window.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <optional>
#include <stdexcept>

#include "rpe.h"
#include "fake_engine_fixture.h"
#include "forms/exceptions.h"
#include "support/modal_answer.h"

namespace {

using FireEvent = int (*)(int16_t, uint16_t, RpeWindowId);

// What the bound handler does when it is called. With None, the handler is taken away after the
// start.
enum class Handler { None, LeavesCancel, SetsCancel, RaisesAbort, RaisesError };

// One event fired at the component, whether it must reach the handler, and the number the engine
// must get back.
struct EventCase {
  const char* name;
  int16_t eventId;
  bool recordOfPrintWindow;  // the record has the size of RpeGeneralPrintWindowEventInfo
  Handler handler;
  bool handlerCalled;
  int answer;
};

void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

// Records the window of each handler call in `windows_`, so a test sees both whether the handler
// ran and what it was given.
class EventTest : public FakeEngineTest, public testing::WithParamInterface<EventCase> {
 protected:
  // A preview window run with events; the fake's hook that reports events.
  std::unique_ptr<component::TRpe> RunPreview(Handler handler) {
    auto rpe = MakeComponentWithJob();
    rpe->SetOutput(component::toWindow);
    rpe->SetWindowEvents(true);
    // A bound handler is what switches the close event on.
    rpe->wOnCloseWindow = [this, handler](uint64_t window, bool& cancel) {
      windows_.push_back(window);
      if (handler == Handler::SetsCancel) cancel = true;
      if (handler == Handler::RaisesAbort) forms::Abort();
      if (handler == Handler::RaisesError) throw std::runtime_error("Nicht genügend Timer verfügbar");
    };
    EXPECT_TRUE(rpe->Execute());
    // Unbound only after Execute, so that the close event is already switched on and arrives at a
    // component without a handler.
    if (handler == Handler::None) rpe->wOnCloseWindow = nullptr;
    return rpe;
  }

  // RTLD_NOLOAD finds the fake only if it is already loaded, so this must follow RunPreview. A
  // freshly loaded copy would not know the component's callback.
  FireEvent Hook() {
    library_ = dlopen(EngineFile("v7").c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(library_, nullptr);
    return library_ ? reinterpret_cast<FireEvent>(dlsym(library_, "FakeRpeFireEvent")) : nullptr;
  }

  void TearDown() override {
    // Gives back the reference that dlopen took in Hook(); tests that do not call Hook() have
    // none.
    if (library_) dlclose(library_);
    FakeEngineTest::TearDown();
  }

  std::vector<uint64_t> windows_;
  void* library_ = nullptr;
};

TEST_P(EventTest, AnswersTheEngine) {
  const EventCase& c = GetParam();
  auto rpe = RunPreview(c.handler);
  const FireEvent fire = Hook();
  ASSERT_NE(fire, nullptr);
  std::optional<test_support::ModalAnswer<>> confirm;
  if (c.handler == Handler::RaisesError) confirm.emplace([](QWidget* box) { box->close(); });
  const uint16_t size = c.recordOfPrintWindow ? sizeof(RpeGeneralPrintWindowEventInfo) : 4;
  EXPECT_EQ(fire(c.eventId, size, 4711), c.answer);
  EXPECT_EQ(windows_, c.handlerCalled ? std::vector<uint64_t>{4711} : std::vector<uint64_t>{});
}

// Only a handler that sets `cancel` makes the answer 0. An exception from the handler must not
// pass through the engine's call, and the answer is then 1, as for events that have no handler.
INSTANTIATE_TEST_SUITE_P(
    Events, EventTest,
    testing::Values(EventCase{"CloseLetsTheWindowClose", 1, true, Handler::LeavesCancel, true, 1},
                    EventCase{"CancelKeepsTheWindowOpen", 1, true, Handler::SetsCancel, true, 0},
                    EventCase{"OtherRecordReachesNoHandler", 1, false, Handler::LeavesCancel, false, 1},
                    EventCase{"NoHandlerBound", 1, true, Handler::None, false, 1},
                    EventCase{"AbortStaysInTheComponent", 1, true, Handler::RaisesAbort, true, 1},
                    EventCase{"ErrorIsShownNotPassedOn", 1, true, Handler::RaisesError, true, 1},
                    EventCase{"Activation", 2, true, Handler::LeavesCancel, false, 1},
                    EventCase{"Deactivation", 3, true, Handler::LeavesCancel, false, 1},
                    EventCase{"AnyOtherEvent", 7, true, Handler::LeavesCancel, false, 1}),
    [](const testing::TestParamInfo<EventCase>& info) { return std::string(info.param.name); });

using EventLifetimeTest = EventTest;

// The handler stays bound while the component is destroyed. The job is closed once on the way, and
// the empty `windows_` shows that no event got through to the handler meanwhile.
TEST_F(EventLifetimeTest, NoEventReachesTheHandlerOnceDestructionHasBegun) {
  SetEnv("FAKE_RPE_EVENT_ON_CLOSE", "1");
  auto rpe = RunPreview(Handler::LeavesCancel);
  rpe.reset();
  EXPECT_EQ(CallsOf("RpeClosePrintJob"), std::vector<std::string>{"1"});
  EXPECT_TRUE(windows_.empty());
}

using WindowStateTest = FakeEngineTest;

TEST_F(WindowStateTest, ShowsTheJobsPreviewWindowInTheNewState) {
  QWidget preview;
  preview.show();
  // Hands the fake the native id of a real window in this process, so the effect of the setter can
  // be seen on it.
  SetEnv("FAKE_RPE_WINDOW", std::to_string(preview.winId()));

  auto rpe = MakeComponent();
  rpe->SetWindowState(forms::TWindowState::wsMaximized);
  EXPECT_FALSE(WasCalled("RpeGetWindowHandle")) << "no job, no window";
  EXPECT_FALSE(preview.isMaximized());

  rpe->SetReportName(reportFile_);
  ASSERT_TRUE(rpe->ParamFields().Retrieve());
  // The state has been wsMaximized since the call made before there was a job. Setting the same
  // value again must still reach the window, so the setter may not skip an unchanged state.
  rpe->SetWindowState(forms::TWindowState::wsMaximized);
  EXPECT_TRUE(preview.isMaximized());
  EXPECT_EQ(rpe->WindowState(), forms::TWindowState::wsMaximized);
  rpe->SetWindowState(forms::TWindowState::wsNormal);
  EXPECT_FALSE(preview.isMaximized());
}

}  // namespace
