/*
 * Loads and opens the engine on first use and keeps it for the whole process, so all tests share
 * one engine.
 */
#include "engine_library.h"

#include <cstring>
#include <vector>

namespace engine_test {

void* EngineHandle() {
  static void* handle = [] {
    const std::string path = std::string(REPORT_BIN_DIR) + "/RPE32.DLL";
    void* loaded = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!loaded) {
      ADD_FAILURE() << "cannot load " << path << ": " << dlerror();
      std::abort();
    }
    // Looked up with dlsym directly, because RPE would call EngineHandle again while its static is
    // still being initialised.
    reinterpret_cast<decltype(&::RpeOpenEngine)>(dlsym(loaded, "RpeOpenEngine"))();
    return loaded;
  }();
  return handle;
}

std::pair<int, std::string> JobError(RpeJob job) {
  RpeTextHandle text = nullptr;
  int16_t length = 0;
  if (!RPE(RpeGetErrorText)(job, &text, &length)) return {-1, "(no error text)"};
  // At least one byte, so that the copy has a place for its terminator.
  std::vector<char> buffer(size_t(length > 0 ? length : 1));
  RPE(RpeGetHandleString)(text, buffer.data(), int16_t(buffer.size()));
  return {RPE(RpeGetErrorCode)(job), std::string(buffer.data())};
}

bool ExportToHtml(RpeJob job, const std::string& file) {
  // The export options only point to these two, so they are static to stay valid after the return.
  // Each call overwrites them.
  static RpeHtmlOptions html;
  static RpeDiskOptions disk;
  html = RpeHtmlOptions{sizeof(RpeHtmlOptions), {}};
  disk = RpeDiskOptions{sizeof(RpeDiskOptions), {}};
  std::strncpy(html.fileName, file.c_str(), sizeof html.fileName - 1);
  std::strncpy(disk.fileName, file.c_str(), sizeof disk.fileName - 1);
  RpeExportOptions options{};
  options.structSize = sizeof options;
  std::strcpy(options.formatDLLName, RPE_HTML_FORMAT_DLL);
  options.formatType = RPE_HTML32_EXTENDED;
  options.formatOptions = &html;
  std::strcpy(options.destinationDLLName, RPE_DISK_DESTINATION_DLL);
  options.destinationType = RPE_TO_DISK_FILE;
  options.destinationOptions = &disk;
  return RPE(RpeExportTo)(job, &options) != 0;
}

}  // namespace engine_test
