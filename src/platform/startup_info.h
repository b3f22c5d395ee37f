#pragma once

namespace platform {

constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWMINNOACTIVE = 7;

// The start-up show command from REPORT_SHOWCMD: 3 or 7 as given, anything
// else (or unset) SW_SHOWNORMAL.
int StartupShowCommand();

}  // namespace platform
