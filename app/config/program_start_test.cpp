// Whole program starts, each a fresh process run from a copy of the probe program
// in a folder of the test's own, so that the executable's folder is known.
#include "test_support/child_process.h"
#include "test_support/environment.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

namespace quillfen::config {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

struct Install {
  test::TempDir temp;
  fs::path bin = temp / "bin";
  fs::path local = temp / "local";
  fs::path app = local / "Quillfen";
  fs::path probe;
  Install() {
    fs::create_directories(bin);
    fs::create_directories(local);
    const fs::path built = test::sibling_program("config_probe");
    probe = bin / built.filename();
    fs::copy_file(built, probe);
  }
  void start(const std::string& text) {
    EXPECT_EQ(test::run_program(probe, {fs::path(text)}), 0) << text;
  }
};

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(ProgramStart, LegacyFilesMoveOnceAndTheLogHoldsOnlyTheLatestRun) {
  Install install;
  test::ScopedEnvironment local("LOCALAPPDATA", test::utf8_path(install.local));
  write_file(install.bin / "config.json", R"({"lang":"en"})");
  write_file(install.bin / "log.txt", "[23:59:01] a line of an older version\r\n");

  install.start("first");
  EXPECT_FALSE(fs::exists(install.bin / "config.json"));
  EXPECT_FALSE(fs::exists(install.bin / "log.txt"));
  const std::string config = read_file(install.app / "config.json");
  EXPECT_EQ(count(config, R"("lang": "en")"), 1u) << config;
  EXPECT_EQ(count(config, R"("probe": "first")"), 1u) << config;
  std::string log = read_file(install.app / "log.txt");
  EXPECT_EQ(count(log, "\r\n"), 1u) << log;  // the moved log was emptied at start
  EXPECT_EQ(count(log, "] first\r\n"), 1u) << log;

  // A second start leaves a new file beside the executable where it is.
  write_file(install.bin / "config.json", R"({"lang":"uk"})");
  install.start("second");
  EXPECT_EQ(read_file(install.bin / "config.json"), R"({"lang":"uk"})");
  EXPECT_EQ(count(read_file(install.app / "config.json"), R"("lang": "en")"), 1u);
  log = read_file(install.app / "log.txt");
  EXPECT_EQ(count(log, "\r\n"), 1u) << log;
  EXPECT_EQ(count(log, "] second\r\n"), 1u) << log;
}

TEST(ProgramStart, WithoutLocalAppDataTheFilesLiveBesideTheExecutable) {
  Install install;
  test::ScopedEnvironment local("LOCALAPPDATA", std::nullopt);
  install.start("beside");
  EXPECT_EQ(count(read_file(install.bin / "config.json"), R"("probe": "beside")"), 1u);
  EXPECT_EQ(count(read_file(install.bin / "log.txt"), "] beside\r\n"), 1u);
  EXPECT_FALSE(fs::exists(install.app));
}

}  // namespace
}  // namespace quillfen::config
