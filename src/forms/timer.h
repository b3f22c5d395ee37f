#pragma once
#include <memory>

#include "forms/component.h"
#include "forms/form.h"

class QTimer;

namespace forms {

// A timer ticking through the message loop. Setting Enabled to the value it
// already has changes nothing, so a running countdown is not restarted.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned milliseconds);
  TNotifyEvent OnTimer;

  // A timer enabled in the stored form starts once its OnTimer is bound.
  void Loaded() override;

 private:
  void Update();
  std::unique_ptr<QTimer> timer_;
  bool enabled_ = true;
  unsigned interval_ = 1000;
};

}  // namespace forms
