// The engine's window events, delivered to the component's handlers.
#include <exception>

#include "component/trpe.h"
#include "rpe.h"
#include "forms/application.h"

namespace component {

int TRpe::EventCallback(int16_t eventId, void* eventInfo, void* userData) {
  auto* self = static_cast<TRpe*>(userData);
  if (!self || self->destroying_ || eventId != RPE_CLOSE_PRINT_WINDOW_EVENT || !self->wOnCloseWindow)
    return 1;
  const auto* record = static_cast<const RpeGeneralPrintWindowEventInfo*>(eventInfo);
  if (!record || record->structSize != sizeof(RpeGeneralPrintWindowEventInfo)) return 1;
  bool cancel = false;
  // Nothing may travel on into the engine's own handling of the window.
  try {
    self->wOnCloseWindow(record->windowHandle, cancel);
  } catch (...) {
    try {
      forms::Application.HandleException(std::current_exception());
    } catch (...) {
    }
  }
  return cancel ? 0 : 1;
}

}  // namespace component
