/*
 * Drives a tick handler from a QTimer, passing each timeout through Application.RunHandler.
 * Changes of setting end in Update, which stops the countdown and begins a new one only if the
 * timer is enabled, has an interval and has a handler.
 */
#include "forms/timer.h"

#include <QTimer>
#include <algorithm>
#include <limits>

#include "forms/application.h"
#include "forms/exceptions.h"

namespace forms {

TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(std::make_unique<QTimer>()) {
  QObject::connect(timer_.get(), &QTimer::timeout, [this] {
    Application.RunHandler([this] {
      if (OnTimer) OnTimer(this);
    });
  });
}

// Defined here, where QTimer is a complete type that unique_ptr can delete.
TTimer::~TTimer() = default;

void TTimer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Update();
}

void TTimer::SetInterval(unsigned milliseconds) {
  if (milliseconds == interval_) return;
  interval_ = milliseconds;
  Update();
}

void TTimer::Loaded() { Update(); }

void TTimer::Update() {
  timer_->stop();
  // Binding OnTimer does not itself call Update; Loaded or a changed setting does.
  if (!enabled_ || interval_ == 0 || !OnTimer) return;
  // QTimer takes a signed count; longer intervals are cut to the longest.
  constexpr unsigned longest = static_cast<unsigned>(std::numeric_limits<int>::max());
  timer_->start(static_cast<int>(std::min(interval_, longest)));
  if (!timer_->isActive()) throw EOutOfResources("Nicht genügend Timer verfügbar");
}

}  // namespace forms
