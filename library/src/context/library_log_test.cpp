/*
 * Exercises log_line with neither capture nor sink installed, so that lines take the fallback to
 * Quillfen/log.txt under LOCALAPPDATA. Each test sets the variable for itself and unsets it at the
 * end, because the environment belongs to the whole process.
 */
#include "library/src/context/library_log.h"

#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>

namespace quillfen::context {
namespace {

void set_env(const char* name, const std::string& value) {
#ifdef _WIN32
  ::_putenv_s(name, value.c_str());
#else
  ::setenv(name, value.c_str(), 1);
#endif
}

// On Windows an empty value removes the variable, so there both rounds of the last test run the
// same case.
void unset_env(const char* name) {
#ifdef _WIN32
  ::_putenv_s(name, "");
#else
  ::unsetenv(name);
#endif
}

TEST(LibraryLog, AppendsLinesUnderLocalAppDataCreatingTheFolder) {
  test::TempDir dir;
  set_env("LOCALAPPDATA", dir.path().string());
  log_line("[tank_db] first");
  log_line("\xD0\x9F second");  // UTF-8 passes through untouched
  EXPECT_EQ(test::read_file(dir / "Quillfen/log.txt"), "[tank_db] first\n\xD0\x9F second\n");
  unset_env("LOCALAPPDATA");
}

TEST(LibraryLog, LinesFromConcurrentWritersStayWhole) {
  test::TempDir dir;
  set_env("LOCALAPPDATA", dir.path().string());
  constexpr int kLines = 200;
  auto writer = [](char tag) {
    for (int i = 0; i < kLines; ++i) log_line(std::string(40, tag) + std::to_string(i));
  };
  std::thread a(writer, 'a');
  std::thread b(writer, 'b');
  a.join();
  b.join();
  std::istringstream lines(test::read_file(dir / "Quillfen/log.txt"));
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    // A whole line is 40 equal letters and a number from 0 to 199, so at least 41 characters, and
    // the first one that differs from line[0] stands at index 40. A foreign letter mixed in
    // earlier would give a smaller index.
    ASSERT_GE(line.size(), 41u) << line;
    EXPECT_EQ(line.find_first_not_of(line[0]), 40u) << line;
  }
  EXPECT_EQ(count, 2 * kLines);
  unset_env("LOCALAPPDATA");
}

// Without a LOCALAPPDATA (unset, or set to nothing) the line is dropped: nothing
// is written, in particular not into a "Quillfen" folder under the current one.
TEST(LibraryLog, WithoutLocalAppDataNothingIsWritten) {
  test::TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  // Working inside the temporary folder makes a log written to a relative path show up in the
  // emptiness check.
  std::filesystem::current_path(dir.path());
  for (bool set_empty : {false, true}) {
    if (set_empty) {
      set_env("LOCALAPPDATA", "");
    } else {
      unset_env("LOCALAPPDATA");
    }
    log_line("dropped");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "empty value: " << set_empty;
  }
  std::filesystem::current_path(before);
  unset_env("LOCALAPPDATA");
}

}  // namespace
}  // namespace quillfen::context
