#include "quillfen/net.h"

#include "test_support/standin_api.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct FreeHttpString {
  void operator()(char* text) const { quillfen_http_free_string(text); }
};
using HttpString = std::unique_ptr<char, FreeHttpString>;

// Takes ownership at once, so the string is released even when an expectation fails.
HttpString get(const std::string& url) { return HttpString(quillfen_http_get(url.c_str())); }

TEST(HttpGet, ReturnsTheBodyAsAnOwnedString) {
  quillfen::test::StandinApi api;
  api.set_manifest("{\"version\":\"1.7.0\",\"note\":\"\xD0\x9F\"}");
  const auto body = get(api.url("/version.json"));
  ASSERT_NE(body, nullptr);
  EXPECT_STREQ(body.get(), "{\"version\":\"1.7.0\",\"note\":\"\xD0\x9F\"}");
  const auto seen = api.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_FALSE(seen[0].has_user_agent);
  quillfen_http_free_string(nullptr);  // ignored
}

TEST(HttpGet, EveryFailureIsNull) {
  quillfen::test::StandinApi api;
  EXPECT_EQ(quillfen_http_get(nullptr), nullptr);
  // The byte FF cannot occur in UTF-8, so this URL is turned down before a client is made.
  const std::string bad_utf8 = api.url("/version.json?x=\xFF");
  EXPECT_EQ(get(bad_utf8), nullptr);
  EXPECT_EQ(api.requests().size(), 0u) << "an invalid URL must not be sent";

  // Each request uses up one fault, in this order. The 20 s timeout is far beyond the 3 s limit of
  // the GET.
  api.add_faults(R"([{"kind":"status","code":404},
                     {"kind":"body","body_hex":"7b2261223a0031327d"},
                     {"kind":"drop"},
                     {"kind":"timeout","seconds":20}])");
  EXPECT_EQ(get(api.url("/version.json")), nullptr) << "404";
  EXPECT_EQ(get(api.url("/version.json")), nullptr) << "a body holding a NUL byte";
  EXPECT_EQ(get(api.url("/version.json")), nullptr) << "no answer";
  EXPECT_EQ(get(api.url("/version.json")), nullptr) << "no answer within 3 s";
  EXPECT_NE(get(api.url("/version.json")), nullptr) << "the faults are used up";
}

}  // namespace
