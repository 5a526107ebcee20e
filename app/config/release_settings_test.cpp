#include "app/config/release_settings.h"

#include "test_support/environment.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillfen::config {
namespace {

// The rule the library's settings follow too: a set variable wins, even empty.
TEST(ReleaseSettings, ASetVariableWinsEvenWhenEmpty) {
  const struct {
    std::optional<std::string> variable;
    std::string value;
  } cases[] = {
      {std::nullopt, "built-in"},
      {"", ""},
      {"https://example.invalid/version.json", "https://example.invalid/version.json"},
      {" \xD0\x9F ", " \xD0\x9F "},  // as given: no trimming, UTF-8 intact
  };
  for (const auto& c : cases) {
    test::ScopedEnvironment variable("QUILLFEN_RELEASE_SETTING_TEST", c.variable);
    EXPECT_EQ(release_setting("QUILLFEN_RELEASE_SETTING_TEST", "built-in"), c.value)
        << c.variable.value_or("(unset)");
  }
}

}  // namespace
}  // namespace quillfen::config
