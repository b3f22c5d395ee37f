/*
 * Checks the environment for a display, and the application object and thread for a place to make
 * widgets.
 */
#include "engine/window/display.h"

#include <QApplication>
#include <QThread>

#include "engine/window/preview.h"

namespace rpe {

bool NoDisplay() {
  return qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
         qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

bool CanShowWindows() {
  const QCoreApplication* app = QCoreApplication::instance();
  // The cast fails on null too, so app->thread() is not reached without an application.
  return qobject_cast<const QApplication*>(app) != nullptr &&
         QThread::currentThread() == app->thread() && !NoDisplay();
}

}  // namespace rpe
