#include "forms/timer.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include "forms/exceptions.h"

namespace {

// Runs the message loop until `done` is set by a tick, or a generous guard
// runs out (which counts as a failure, not as a measurement).
bool RunUntil(const bool& done) {
  QEventLoop loop;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, [&] {
    if (done) loop.quit();
  });
  guard.start(20000);
  check.start(1);
  loop.exec();
  return done;
}

class Owner : public forms::TComponent {
 public:
  Owner() : TComponent(nullptr) {}
};

TEST(Timer, DefaultsToEnabledWithOneSecond) {
  forms::TTimer timer(nullptr);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 1000u);
}

TEST(Timer, SettingTheValuesItHasDoesNotRestartTheCountdown) {
  forms::TTimer timer(nullptr);
  bool ticked = false;
  timer.OnTimer = [&](forms::TComponent* sender) {
    EXPECT_EQ(sender, &timer);
    ticked = true;
  };
  timer.SetEnabled(false);
  timer.SetInterval(200);
  timer.SetEnabled(true);
  // Far more often than the interval: a restart on each would starve it.
  QTimer again;
  QObject::connect(&again, &QTimer::timeout, [&] {
    timer.SetEnabled(true);
    timer.SetInterval(200);
  });
  again.start(10);
  EXPECT_TRUE(RunUntil(ticked));
}

TEST(Timer, StoredTimerStartsWhenItsOwnerHasLoaded) {
  Owner owner;
  auto* timer = new forms::TTimer(&owner);
  timer->SetInterval(10);
  bool ticked = false;
  timer->OnTimer = [&](forms::TComponent*) { ticked = true; };
  owner.LoadedAll();
  EXPECT_TRUE(RunUntil(ticked));
}

TEST(Timer, AnAbortInTheHandlerIsDroppedAndTheTimerGoesOn) {
  forms::TTimer timer(nullptr);
  int ticks = 0;
  bool second = false;
  timer.OnTimer = [&](forms::TComponent*) {
    if (++ticks == 1) forms::Abort();
    second = true;
  };
  timer.SetEnabled(false);
  timer.SetInterval(10);
  timer.SetEnabled(true);
  EXPECT_TRUE(RunUntil(second));
}

}  // namespace
