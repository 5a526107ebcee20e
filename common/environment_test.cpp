#include "common/environment.h"

#include <gtest/gtest.h>

#include "test_support/environment.h"

namespace quillfen {
namespace {

constexpr char kName[] = "QUILLFEN_ENVIRONMENT_TEST";

TEST(Environment, UnsetEmptyAndNonAsciiValues) {
  struct Case {
    const char* what;
    std::optional<std::string> value;
    bool has_path;  // whether environment_path gives one
  };
  const std::string cyrillic =
      "C:\\\u041f\u043e\u043b\u044c\u0437\u043e\u0432\u0430\u0442\u0435\u043b\u044c \U0001F600";
  const std::string long_value(30000, 'x');  // near the system's limit of 32767 units
  const Case cases[] = {
      {"unset", std::nullopt, false},
      // Set but empty switches a setting off, yet is no folder.
      {"empty", std::string(), false},
      {"non-ASCII", cyrillic, true},
      {"long", long_value, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScopedEnvironment variable(kName, c.value);
    EXPECT_EQ(environment_utf8(kName), c.value);
    const auto path = environment_path(kName);
    ASSERT_EQ(path.has_value(), c.has_path);
    // The path keeps every character: compare it in the platform's own form.
    if (path) {
      EXPECT_EQ(*path, std::filesystem::path(std::u8string(c.value->begin(), c.value->end())));
    }
  }
}

}  // namespace
}  // namespace quillfen
