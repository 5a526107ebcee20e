/*
 * Checks version parsing and comparison against tables of texts, and the built-in version against
 * the one declared in CMakeLists.txt.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "app/update/version.h"
#include "test_support/fixture_paths.h"

namespace quillfen::update {
namespace {

TEST(Version, ReadsLikeAFormattedStream) {
  struct Case {
    const char* text;
    Version expected;
  };
  // Blanks matter by position: in "1 .2" the character after 1 is a blank, not a dot, so reading
  // ends at 1.0.0, while in "1. 2" the number read skips the blank and gives 1.2.0.
  // "99999999999.1" overflows int in its first number, which makes the whole result 0.0.0.
  const Case cases[] = {
      {"1.7.0", {1, 7, 0}},   {"1.8", {1, 8, 0}},       {"2", {2, 0, 0}},
      {"1.7.1-beta", {1, 7, 1}}, {"1.10.0", {1, 10, 0}}, {"  3.4.5", {3, 4, 5}},
      {"1.x.5", {1, 0, 0}},   {"1.2.x", {1, 2, 0}},     {"1.2.", {1, 2, 0}},
      {"1 .2", {1, 0, 0}},    {"1. 2", {1, 2, 0}},      {"+1.-2.3", {1, -2, 3}},
      {"v1.8.0", {0, 0, 0}},  {"", {0, 0, 0}},          {"99999999999.1", {0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_version(c.text), c.expected) << c.text;
  }
}

// The version the program reports (and compares with the update manifest's) is
// the project's, as the top-level CMakeLists.txt declares it.
TEST(Version, BuiltInVersionIsTheProjects) {
  std::ifstream in(test::source_path("CMakeLists.txt"));
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // The match points into text, which must outlive it.
  std::smatch declared;
  ASSERT_TRUE(std::regex_search(text, declared, std::regex(R"(project\(\w+ VERSION ([0-9.]+))")))
      << "no project version in CMakeLists.txt";
  EXPECT_EQ(built_in_version(), declared[1].str());
}

TEST(Version, ComparesNumerically) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  };
  // As plain text "1.10.0" would sort below "1.7.0"; "v9.9.9" parses as 0.0.0 and so ranks lowest.
  const Case cases[] = {
      {"1.7.0", "1.7.0", 0},  {"1.6.9", "1.7.0", -1}, {"1.7.1", "1.7.0", 1},
      {"1.10.0", "1.7.0", 1}, {"2", "1.7.0", 1},      {"1.7", "1.7.0", 0},
      {"v9.9.9", "1.7.0", -1}, {"0.0.0", "", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compare_versions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  }
}

}  // namespace
}  // namespace quillfen::update
