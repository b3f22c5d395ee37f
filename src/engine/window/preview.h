#pragma once
#include <cstdint>

#include "engine/window/window_options.h"

namespace rpe {

class PreviewWindow;

// Opens a preview window for a job's report. Fails with RPE_ERR_PRINT_FAILED
// when no window can be shown, and as the run does when it fails.
PreviewWindow* OpenPreview(const PreviewRequest& request);
uint64_t PreviewWindowId(const PreviewWindow* window);
void ZoomPreview(PreviewWindow* window, int level);
void ClosePreview(PreviewWindow* window);  // without asking; for the end of the job

// Whether the program runs with no display at all (offscreen by its own choice).
bool NoDisplay();

}  // namespace rpe
