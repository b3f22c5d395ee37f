// The engine as a whole, errors and texts.
#include <QApplication>

#include "engine/api/api_call.h"
#include "engine/api/text_handle.h"
#include "engine/window/preview.h"
#include "platform/version_block.h"

// The version texts here and the constants below are separate; change them together, or the file
// version and RpeGetVersion will disagree.
PLATFORM_VERSION_BLOCK(PLATFORM_VERSION_ENTRY("Translation", "040904E4")
                       PLATFORM_VERSION_ENTRY("FileVersion", "7.0.0.1")
                       PLATFORM_VERSION_ENTRY("ProductVersion", "7.0.0.1")
                       PLATFORM_VERSION_ENTRY("FileDescription", "Report Print Engine")
                       PLATFORM_VERSION_ENTRY("ProductName", "Report Print Engine")
                       PLATFORM_VERSION_ENTRY("CompanyName", "Report developers")
                       PLATFORM_VERSION_ENTRY("LegalCopyright", "Copyright Report developers")
                       PLATFORM_VERSION_ENTRY("InternalName", "RPE32")
                       PLATFORM_VERSION_ENTRY("OriginalFilename", "RPE32.DLL"))

namespace {

constexpr int16_t kMajorVersion = 7;
constexpr int16_t kMinorVersion = 0;

// A caller without a Qt application of its own gets one, on the offscreen
// platform when there is no display. It lives as long as the process.
void EnsureApplication() {
  // An application created by the caller is used as it is.
  if (QCoreApplication::instance()) return;
  static char name[] = "RPE32";
  static char platformOption[] = "-platform";
  static char offscreen[] = "offscreen";
  static char* argv[] = {name, platformOption, offscreen, nullptr};
  // With argc 3 Qt sees "-platform offscreen"; with 1 it sees just the name. QApplication keeps
  // references to argc and argv, so both are static.
  static int argc = rpe::NoDisplay() ? 3 : 1;
  new QApplication(argc, argv);
}

}  // namespace

using namespace rpe;

RpeBool RpeOpenEngine(void) {
  return Guarded(0, RpeBool(0), [] {
    EnsureApplication();
    return RpeBool(1);
  });
}

// Closes the jobs but keeps the Qt application, so a later RpeOpenEngine finds it again.
void RpeCloseEngine(void) {
  Guarded(0, 0, [] {
    JobTable::instance().closeAll();
    return 0;
  });
}

int16_t RpeGetVersion(int16_t which) {
  return Guarded(0, int16_t(-1), [which] {
    if (which != RPE_GV_DLL && which != RPE_GV_ENGINE)
      Fail(RPE_ERR_BAD_ARGUMENT, QStringLiteral("Version kind %1 is not known").arg(which));
    // Major version in the high byte, minor in the low one: 7 and 0 give 0x0700, which is 1792.
    return int16_t((kMajorVersion << 8) | kMinorVersion);
  });
}

// Does not go through Guarded, which would clear the very error being asked for.
int16_t RpeGetErrorCode(RpeJob job) {
  try {
    return JobTable::instance().error(job).code;
  } catch (...) {
    return RPE_ERR_NOT_ENOUGH_MEMORY;
  }
}

// Avoids Guarded for the same reason. A failure here shows only in the result 0 and is not
// recorded as an error.
RpeBool RpeGetErrorText(RpeJob job, RpeTextHandle* text, int16_t* length) {
  try {
    if (!text) return 0;
    *text = NewTextHandle(JobTable::instance().error(job).text, length);
    return 1;
  } catch (...) {
    return 0;
  }
}

// Also without Guarded, so that fetching a text leaves the recorded errors as they are.
RpeBool RpeGetHandleString(RpeTextHandle text, char* buffer, int16_t length) {
  try {
    return TakeTextHandle(text, buffer, length) ? 1 : 0;
  } catch (...) {
    return 0;
  }
}
