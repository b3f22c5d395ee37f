#include "engine/window/preview.h"

#include <QScreen>
#include <memory>

#include "engine/report/engine_error.h"
#include "engine/window/display.h"
#include "engine/window/preview_window.h"
#include "rpe.h"

namespace rpe {

PreviewWindow* OpenPreview(const PreviewRequest& request) {
  if (NoDisplay()) Fail(RPE_ERR_PRINT_FAILED, QStringLiteral("No display to show the preview window on"));
  if (!CanShowWindows())
    Fail(RPE_ERR_PRINT_FAILED, QStringLiteral("The preview window cannot be opened here: no GUI thread"));
  auto window = std::make_unique<PreviewWindow>(request);
  window->layOut();

  // Unless the job says otherwise the window stands in the middle of the
  // screen, two thirds of its size: room for a page at a readable size.
  const QRect screen = window->screen()->availableGeometry();
  window->resize(request.width > 0 ? request.width : screen.width() * 2 / 3,
                 request.height > 0 ? request.height : screen.height() * 2 / 3);
  if (request.left != -1 && request.top != -1)
    window->move(request.left, request.top);
  else
    CentreWindow(window.get(), screen);
  if (request.maximized)
    window->showMaximized();
  else
    window->show();
  return window.release();
}

uint64_t PreviewWindowId(const PreviewWindow* window) {
  if (!window || window->isClosed()) return 0;
  return uint64_t(window->winId());
}

void ZoomPreview(PreviewWindow* window, int level) {
  if (window) window->zoom(level);
}

void ClosePreview(PreviewWindow* window) {
  if (!window) return;
  window->closeWithoutAsking();
  // Not from within one of its own handlers: that handler still runs on it.
  if (window->isBusy())
    window->deleteLater();
  else
    delete window;
}

}  // namespace rpe
