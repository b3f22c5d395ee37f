/*
 * Calls platform::SearchLibrary on real files and compares the path it returns, an empty string
 * meaning that nothing was found. The fixture lays out the files and starts with LD_LIBRARY_PATH
 * unset; the tests then change that variable through the fixture's own ScopedEnv, so the old value
 * comes back when the fixture goes. The expected paths put the variable's directories ahead of
 * both the test program's own directory and the system directories.
 */
#include "platform/library_search.h"

#include <unistd.h>

#include <filesystem>
#include <gtest/gtest.h>

#include "support/scoped_env.h"
#include "platform/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Directories a, b and c with files whose names differ only in case, a
// directory where a file is looked for, and a file in the test program's own
// directory.
class LibrarySearch : public ::testing::Test {
 protected:
  void SetUp() override {
    a = Dir("a");
    b = Dir("b");
    c = Dir("c");
    temp.Write("a/lib.so", "a");
    temp.Write("b/lib.so", "b");
    temp.Write("b/case.so", "b");
    temp.Write("c/Case.so", "c");
    fs::create_directories(temp.path() / "a" / "dir.so");
    temp.Write("b/dir.so", "b");
    temp.Write("a/os-release", "a");
    temp.Write("b/" + ownName, "b");
    std::ofstream(ownPath) << "own";
  }
  // This file lies outside temp, so the destructor of TempDir would leave it behind.
  void TearDown() override { fs::remove(ownPath); }

  std::string Dir(const char* name) const {
    fs::create_directories(temp.path() / name);
    return (temp.path() / name).string();
  }

  TempDir temp;
  std::string a, b, c;
  // The process id keeps test processes that run at the same time from writing and removing each
  // other's file in the directory they share. This must stay declared before ownPath, whose
  // initializer reads it.
  const std::string ownName = "search-probe-" + std::to_string(getpid()) + ".so";
  const std::string ownPath = (fs::read_symlink("/proc/self/exe").parent_path() / ownName).string();
  test_support::ScopedEnv path{"LD_LIBRARY_PATH", nullptr};
};

struct SearchCase {
  const char* what;
  std::string libraryPath;
  bool unset;  // LD_LIBRARY_PATH not set at all
  std::string name;
  std::string expected;
};

TEST_F(LibrarySearch, FollowsTheSearchOrder) {
  const std::vector<SearchCase> cases = {
      {"first directory that holds it", a + ":" + b, false, "lib.so", a + "/lib.so"},
      {"order of the path is kept", b + ":" + a, false, "lib.so", b + "/lib.so"},
      {"empty entries are skipped", "::" + b + "::", false, "lib.so", b + "/lib.so"},
      {"semicolons separate as for the loader", b + ";" + a, false, "lib.so", b + "/lib.so"},
      {"missing directories are passed over", a + "/none:" + b, false, "lib.so", b + "/lib.so"},
      {"a trailing slash is not doubled", b + "/", false, "lib.so", b + "/lib.so"},
      {"case counts", b + ":" + c, false, "Case.so", c + "/Case.so"},
      {"case counts the other way", c + ":" + b, false, "case.so", b + "/case.so"},
      {"a directory of that name is no library", a + ":" + b, false, "dir.so", b + "/dir.so"},
      {"program directory without a path", "", true, ownName, ownPath},
      {"program directory after the path", a, false, ownName, ownPath},
      {"path before the program directory", b, false, ownName, b + "/" + ownName},
      {"not found anywhere", a + ":" + b, false, "nowhere.so", ""},
      {"a name with a directory is no plain name", a, false, "../a/lib.so", ""},
      {"an empty name", a, false, "", ""},
  };
  // From here on c is the case and hides the fixture's directory c, which the table above has
  // already used.
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A null pointer removes the variable, while an empty string would leave it set but empty.
    path.Set(c.unset ? nullptr : c.libraryPath.c_str());
    EXPECT_EQ(platform::SearchLibrary(c.name), c.expected);
  }
}

// /usr/lib/os-release is a plain file on every Debian system, which makes it
// a probe for the last step without writing to the system's directories.
TEST_F(LibrarySearch, EndsInTheSystemDirectories) {
  if (!fs::is_regular_file("/usr/lib/os-release") || fs::exists("/usr/local/lib/os-release"))
    GTEST_SKIP() << "no plain /usr/lib/os-release here";
  EXPECT_EQ(platform::SearchLibrary("os-release"), "/usr/lib/os-release");
  // Now the name exists both in a and in the system directory, and the one from the path has to
  // win.
  path.Set(a.c_str());
  EXPECT_EQ(platform::SearchLibrary("os-release"), a + "/os-release");
}

}  // namespace
