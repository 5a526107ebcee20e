/*
 * Runs one table of typed texts through the split, the mask and a join-then-split round trip, then
 * checks the joined text itself.
 */
#include "app/config/application_ids.h"

#include <gtest/gtest.h>

namespace quillfen::config {
namespace {

TEST(ApplicationIds, SplitJoinAndMask) {
  struct Case {
    const char* typed;
    std::vector<std::string> ids;
    const wchar_t* masked;
  };
  const Case cases[] = {
      {"", {}, L""},
      {" , ,", {}, L""},
      {"0123456789abcdef0123456789abcdef", {"0123456789abcdef0123456789abcdef"}, L"***"},
      {" a1 ,b2\t, ,c3\r\n", {"a1", "b2", "c3"}, L"***, ***, ***"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split_application_ids(c.typed), c.ids) << c.typed;
    EXPECT_EQ(masked_application_ids(c.typed), c.masked) << c.typed;
    // An empty list joins to "" and must split back into an empty list, not one empty id.
    EXPECT_EQ(split_application_ids(joined_application_ids(c.ids)), c.ids) << c.typed;
  }
  EXPECT_EQ(joined_application_ids({"a1", "b2"}), "a1,b2");
}

}  // namespace
}  // namespace quillfen::config
