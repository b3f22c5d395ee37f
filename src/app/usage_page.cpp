// The usage page lies beside the program's folder, as the build and
// `cmake --install` both lay them out: bin/Report and share/doc/report/README.md.
#include <filesystem>

#include "app/report1.h"
#include "platform/program_directory.h"

std::string UsagePageAddress() {
  const std::filesystem::path program = platform::ProgramDirectory();
  const std::filesystem::path page = program.parent_path() / "share/doc/report/README.md";
  return "file://" + page.lexically_normal().string();
}
