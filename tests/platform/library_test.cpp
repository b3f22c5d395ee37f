#include "platform/library.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "platform/temp_dir.h"

namespace {

TEST(Library, LoadsTheFileAndFindsItsEntryPoints) {
  const auto library = platform::Library::Load(FIXTURE_FULL_BLOCK);
  ASSERT_NE(library, nullptr);
  const auto answer = reinterpret_cast<int (*)()>(library->Symbol("fixture_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(library->Symbol("fixture_absent"), nullptr);
  EXPECT_EQ(library->Symbol(nullptr), nullptr);
  // Loaded locally: its names do not leak into the program's global scope.
  EXPECT_EQ(dlsym(RTLD_DEFAULT, "fixture_answer"), nullptr);
}

TEST(Library, RefusesWhatCannotBeLoaded) {
  TempDir temp;
  const std::string text = temp.Write("text.so", "no library\n");
  const char* const paths[] = {
      "",                        // nothing at all
      "/nonexistent/lib.so",     // no such file
      text.c_str(),              // not a library
      FIXTURE_UNRESOLVED,        // an entry point that resolves nowhere: refused at once
      "libc.so.6",               // a plain name is this directory's file, never a search
  };
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    EXPECT_EQ(platform::Library::Load(path), nullptr);
  }
}

}  // namespace
