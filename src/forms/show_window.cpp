/*
 * Applies a window state to the top-level widget with the given native id and reports whether one
 * was found; an id of 0 is refused because widgets without a native window report 0 too.
 */
#include <QApplication>
#include <QWidget>

#include "forms/application.h"

namespace forms {

bool ShowWindowById(unsigned long long windowId, TWindowState state) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    // internalWinId: asking winId() would make windows for every widget.
    if (widget->internalWinId() != windowId || windowId == 0) continue;
    switch (state) {
      case TWindowState::wsNormal:
        widget->showNormal();
        break;
      case TWindowState::wsMinimized:
        widget->showMinimized();
        break;
      case TWindowState::wsMaximized:
        widget->showMaximized();
        break;
    }
    return true;
  }
  return false;
}

}  // namespace forms
