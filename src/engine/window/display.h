#pragma once

class QRect;
class QWidget;

namespace rpe {

// Whether windows can be made here: a widget application exists, this is its
// thread, and there is a display to show them on (see NoDisplay).
bool CanShowWindows();

// Places a window that has not been shown yet with its frame centred on `over`.
void CentreWindow(QWidget* window, const QRect& over);

}  // namespace rpe
