// Output settings, events, and the run itself.
#include "engine/api/api_call.h"

using namespace rpe;

namespace {

// Runs a body that returns nothing and supplies the C result: 1 when it finishes, 0 when it
// throws. The job is looked up inside the guarded part, so an unopened job also ends as 0 instead
// of an exception.
template <typename Body>
RpeBool Set(RpeJob job, Body&& body) {
  return Guarded(job, RpeBool(0), [&] {
    body(JobOf(job));
    return RpeBool(1);
  });
}

}  // namespace

RpeBool RpeGetPrintOptions(RpeJob job, RpePrintOptions* options) {
  return Set(job, [options](Job& j) {
    // Checked before the copy, so a null record becomes a bad-argument error on the job.
    Required(options, "Print options record");
    *options = j.printOptions();
  });
}

RpeBool RpeSetPrintOptions(RpeJob job, const RpePrintOptions* options) {
  return Set(job, [options](Job& j) { j.setPrintOptions(Required(options, "Print options record")); });
}

RpeBool RpeEnableProgressDialog(RpeJob job, RpeBool enable) {
  return Set(job, [enable](Job& j) { j.enableProgressDialog(enable != 0); });
}

RpeBool RpeShowPrintControls(RpeJob job, RpeBool show) {
  return Set(job, [show](Job& j) { j.showPrintControls(show != 0); });
}

RpeBool RpeSetWindowOptions(RpeJob job, const RpeWindowOptions* options) {
  return Set(job, [options](Job& j) { j.setWindowOptions(Required(options, "Window options record")); });
}

RpeBool RpeGetTrackCursorInfo(RpeJob job, RpeTrackCursorInfo* info) {
  return Set(job, [info](Job& j) {
    Required(info, "Cursor record");
    *info = j.cursors();
  });
}

RpeBool RpeSetTrackCursorInfo(RpeJob job, const RpeTrackCursorInfo* info) {
  return Set(job, [info](Job& j) { j.setCursors(Required(info, "Cursor record")); });
}

RpeBool RpeOutputToWindow(RpeJob job, const char* title, int32_t left, int32_t top, int32_t width,
                          int32_t height, uint32_t style, RpeWindowId /*parent: windows of other programs are not joined*/) {
  // The title is copied into a QString and a null one becomes empty.
  return Set(job, [=](Job& j) {
    j.outputToWindow(title ? QString::fromUtf8(title) : QString(), left, top, width, height, style);
  });
}

RpeBool RpeOutputToPrinter(RpeJob job, int16_t copies) {
  // The number of copies is passed on as given; if the job refuses it by throwing, the caller gets
  // 0.
  return Set(job, [copies](Job& j) { j.outputToPrinter(copies); });
}

RpeBool RpeExportTo(RpeJob job, const RpeExportOptions* options) {
  return Set(job, [options](Job& j) { j.exportTo(Required(options, "Export options record")); });
}

RpeBool RpeStartPrintJob(RpeJob job, RpeBool /*waitUntilDone: the run always completes before the return*/) {
  // Since the flag is ignored, callers that pass 0 also get control back only after start has
  // returned.
  return Set(job, [](Job& j) { j.start(); });
}

RpeWindowId RpeGetWindowHandle(RpeJob job) {
  // Uses Guarded directly because the result is an id and not a success flag; 0 means failure.
  return Guarded(job, RpeWindowId(0), [job] { return JobOf(job).windowId(); });
}

RpeBool RpeZoomPreviewWindow(RpeJob job, int16_t level) {
  return Set(job, [level](Job& j) { j.zoom(level); });
}

RpeBool RpeEnableEvent(RpeJob job, const RpeEnableEventInfo* info) {
  return Set(job, [info](Job& j) { j.enableEvents(Required(info, "Event switches record")); });
}

RpeBool RpeSetEventCallback(RpeJob job, RpeEventCallback callback, void* userData) {
  // The callback and userData are handed over as they are, without a null check; userData is a
  // plain pointer and its lifetime stays with the caller.
  return Set(job, [=](Job& j) { j.setEventCallback(callback, userData); });
}
