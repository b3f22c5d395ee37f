#pragma once
#include <QString>
#include <cstdint>

#include "engine/window/window_options.h"

namespace rpe {

class PreviewWindow;

// Opens a preview window for a job's report; nullptr with *error when it
// cannot (no display, the run failed, cancelled: *cancelled set).
PreviewWindow* OpenPreview(const PreviewRequest& request, QString* error, bool* cancelled);
uint64_t PreviewWindowId(const PreviewWindow* window);
void ZoomPreview(PreviewWindow* window, int level);
void ClosePreview(PreviewWindow* window);  // without asking; for the end of the job

// Whether the program runs with no display at all (offscreen by its own choice).
bool NoDisplay();

}  // namespace rpe
