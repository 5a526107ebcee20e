/*
 * Points LOCALAPPDATA at a temporary folder and reads back what log_line wrote there. The variable
 * belongs to the whole process, so each test sets or clears it before logging.
 */
#include "library/src/lib/library_log.h"

#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace quillfen::library {
namespace {

void set_env(const char* name, const std::string& value) {
#ifdef _WIN32
  ::_putenv_s(name, value.c_str());
#else
  ::setenv(name, value.c_str(), 1);
#endif
}

// On Windows, _putenv_s with an empty value removes the variable, which matches unsetenv
// elsewhere.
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

TEST(LibraryLog, WithoutLocalAppDataNothingHappens) {
  unset_env("LOCALAPPDATA");
  log_line("dropped");  // must neither crash nor write anywhere we can see
  SUCCEED();
}

}  // namespace
}  // namespace quillfen::library
