/*
 * Tells whether the calling thread can show windows, and centres a window by its frame, title bar
 * included where known, before it is shown.
 */
#include "engine/window/display.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

#include "engine/window/preview.h"

namespace rpe {

bool NoDisplay() {
  return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
         qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

bool CanShowWindows() {
  const QCoreApplication* app = QCoreApplication::instance();
  // The cast gives null for no application and for one without widgets, so app->thread() is never
  // reached through null.
  return qobject_cast<const QApplication*>(app) != nullptr &&
         QThread::currentThread() == app->thread() && !NoDisplay();
}

void CentreWindow(QWidget* window, const QRect& over) {
  window->winId();  // the frame, where the platform knows it before the show
  QRect placed(QPoint(), window->frameGeometry().size());
  placed.moveCenter(over.center());
  window->move(placed.topLeft());
}

}  // namespace rpe
