#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QSocketNotifier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "forms/application.h"
#include "forms/application_error.h"
#include "forms/message_box.h"
#include "platform/session_end.h"

namespace forms {

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

// The rule for an unattended run; other code in the process applies the
// same one, so QT_QPA_PLATFORM is left as it is.
bool HasDisplay() {
  return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

bool IsPrivateFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 077) == 0;
}

// Qt wants a private runtime folder; one per user is kept and reused, and a
// fresh one is made when that name is taken by something else.
void EnsureRuntimeDir() {
  if (IsSet("XDG_RUNTIME_DIR")) return;
  std::error_code ignored;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ignored);
  const std::string base = (temp.empty() ? std::filesystem::path("/tmp") : temp).string();
  std::string path = base + "/report-runtime-" + std::to_string(getuid());
  mkdir(path.c_str(), 0700);
  if (!IsPrivateFolder(path)) {
    std::string pattern = base + "/report-runtime-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    path = pattern;
  }
  setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
}

// How long the orderly end through the event loop may take before the
// process ends without it.
constexpr std::chrono::milliseconds kOrderlyEndGrace{500};

// Runs `onEnd` when the user's session ends, then ends the process at once
// with exit code 0.
std::unique_ptr<QSocketNotifier> WatchSessionEnd(std::function<void()> onEnd) {
  const int fd = platform::SessionEndSignalFd();
  if (fd < 0) return nullptr;
  auto notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  QSocketNotifier* raw = notifier.get();
  QObject::connect(raw, &QSocketNotifier::activated, [raw, onEnd = std::move(onEnd)] {
    raw->setEnabled(false);
    onEnd();
    std::fflush(nullptr);
    _exit(0);
  });
  return notifier;
}

}  // namespace

int RunProgram(int /*argc*/, char** /*argv*/, const std::function<void()>& mainBlock) {
  // Before anything that can wait: from here on a session end ends the
  // program whatever it is doing.
  platform::EndProcessAfterSessionEnd(kOrderlyEndGrace);
  const bool headless = !HasDisplay();
  EnsureRuntimeDir();
  // Qt sees no program name and at most the platform: the caller's
  // parameters are the program's input and must not act as Qt options, and
  // without a name Qt has nothing to put in place of an empty window title
  // (the desktop shows the empty application title as it is).
  static char noName[] = "";
  static char platformOption[] = "-platform";
  static char offscreen[] = "offscreen";
  std::vector<char*> qtArgs{noName};
  if (headless) {
    qtArgs.push_back(platformOption);
    qtArgs.push_back(offscreen);
  }
  int qtArgc = static_cast<int>(qtArgs.size());
  qtArgs.push_back(nullptr);
  QApplication app(qtArgc, qtArgs.data());
  // The program ends when its main form is closed, not with its last window.
  QApplication::setQuitOnLastWindowClosed(false);
  Application.headless_ = headless;
  // The forms go first, and with them the components: the report job and
  // the engine are closed on the way out.
  const auto sessionEnd = WatchSessionEnd([] { Application.DestroyForms(); });

  int exitCode = 0;
  try {
    mainBlock();
  } catch (...) {
    ShowMessageBox("Anwendungsfehler", ApplicationErrorText(std::current_exception()),
                   QMessageBox::Critical);
    exitCode = 1;
  }
  Application.DestroyForms();
  return exitCode;
}

}  // namespace forms
