#pragma once

namespace rpe {

// Whether windows can be made here: a widget application exists, this is its
// thread, and there is a display to show them on (see NoDisplay).
bool CanShowWindows();

}  // namespace rpe
