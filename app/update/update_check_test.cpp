#include <gtest/gtest.h>

#include "app/update/update_check.h"
#include "app/update/update_record.h"
#include "test_support/environment.h"
#include "test_support/standin_api.h"

namespace quillfen::update {
namespace {

class UpdateCheck : public ::testing::Test {
 protected:
  void SetUp() override { clear_update_info(); }
  void TearDown() override { clear_update_info(); }

  // Passes the URL directly, so these tests do not depend on the environment variable.
  UpdateInfo check() { return check_for_update_at(api_.url("/version.json")); }

  quillfen::test::StandinApi api_;
};

TEST_F(UpdateCheck, NewerVersionIsAnnouncedAndItsListsApply) {
  // The minor number 10 counts as ten: compared as plain text, "1.10.0" would sort below "1.7.0".
  api_.set_manifest(R"({"version": "1.10.0", "download_url": "https://example.invalid/get",
      "nick_replacements": {"wg": [{"original": "Someone", "replacement": "Shown"}]},
      "blocked_users": {"lesta": [{"account_id": 123456789, "reason": "cheating"}]}})");
  UpdateInfo info = check();
  EXPECT_FALSE(info.failed) << info.error;
  EXPECT_TRUE(info.update_available);
  EXPECT_EQ(info.version, "1.10.0");
  EXPECT_EQ(info.download_url, "https://example.invalid/get");
  // The manifest spells it "Someone"; the lookup folds ASCII case.
  EXPECT_EQ(nick_replacement_for("someone", config::kWargaming), "Shown");
  EXPECT_EQ(blocked_reason_for(123456789, config::kLesta), "cheating");
  // The same id is listed under "lesta" only, and each publisher's list is searched separately.
  EXPECT_EQ(blocked_reason_for(123456789, config::kWargaming), "");
  ASSERT_EQ(api_.requests().size(), 1u);
  EXPECT_EQ(api_.requests()[0].path, "/version.json");
}

TEST_F(UpdateCheck, SameOrOlderVersionIsNotAnnouncedButItsListsStillApply) {
  // "v2.0.0" does not start with a number, so it reads as 0.0.0 and ranks below the built-in
  // version.
  for (const char* version : {"1.7.0", "1.6.9", "v2.0.0"}) {
    api_.set_manifest(std::string(R"({"version": ")") + version +
                      R"(", "blocked_users": {"wg": [{"account_id": 5, "reason": "r"}]}})");
    UpdateInfo info = check();
    EXPECT_FALSE(info.failed) << version;
    EXPECT_FALSE(info.update_available) << version;
    EXPECT_EQ(blocked_reason_for(5, config::kWargaming), "r") << version;
    // Without this, the record from the previous pass could satisfy the next lookup even if that
    // check published nothing.
    clear_update_info();
  }
}

TEST_F(UpdateCheck, FailuresAreQuietAndLeaveNothingToApply) {
  struct Case {
    // Each row sets exactly one of the two pointers; the loop skips the null one and prints the
    // other on a mismatch.
    const char* faults;    // nullptr: serve `manifest`
    const char* manifest;
    std::string_view error;
  };
  // In the 1.8 row the version is a JSON number, not a string, and is reported as missing. Its
  // replacement list is well formed, so the lookup of "A" below proves that a rejected manifest
  // publishes none of its content.
  const Case cases[] = {
      {R"([{"kind": "status", "code": 502}])", nullptr, kNetworkError},
      {R"([{"kind": "status", "code": 404}])", nullptr, kNetworkError},
      {R"([{"kind": "drop"}])", nullptr, kNetworkError},
      {R"([{"kind": "non_json"}])", nullptr, kInvalidJson},
      {nullptr, R"({"version": 1.8, "nick_replacements": {"wg": [{"original": "A", "replacement": "B"}]}})",
       kMissingVersion},
      {nullptr, R"(["1.8.0"])", kRootNotObject},
  };
  // The rows share one server, so the expected errors hold only if a fault is used up by its own
  // row's check.
  for (const Case& c : cases) {
    if (c.faults) api_.add_faults(c.faults);
    if (c.manifest) api_.set_manifest(c.manifest);
    UpdateInfo info = check();
    EXPECT_TRUE(info.failed);
    EXPECT_EQ(info.error, c.error) << (c.faults ? c.faults : c.manifest);
    EXPECT_FALSE(info.update_available);
    EXPECT_EQ(nick_replacement_for("A", config::kWargaming), "");
  }
}

TEST_F(UpdateCheck, TheManifestUrlIsASetting) {
  api_.set_manifest(R"({"version": "2"})");
  {
    quillfen::test::ScopedEnvironment url("QUILLFEN_MANIFEST_URL", api_.url("/version.json"));
    UpdateInfo info = check_for_update();
    EXPECT_FALSE(info.failed) << info.error;
    EXPECT_TRUE(info.update_available);
  }
  // A second value within one test shows that the setting is read on each call, not cached from
  // the first.
  quillfen::test::ScopedEnvironment url("QUILLFEN_MANIFEST_URL", api_.url("/missing/version.json"));
  EXPECT_EQ(check_for_update().error, kNetworkError);
  ASSERT_EQ(api_.requests().size(), 2u);
  EXPECT_EQ(api_.requests()[1].path, "/missing/version.json");
}

// A build with the defaults has no manifest to ask for: no request goes anywhere.
TEST_F(UpdateCheck, NoManifestUrlMakesNoRequest) {
  // Removes a value inherited from the surrounding environment, so that the default applies.
  quillfen::test::ScopedEnvironment unset("QUILLFEN_MANIFEST_URL", std::nullopt);
  const UpdateInfo info = check_for_update();
  EXPECT_TRUE(info.failed);
  EXPECT_EQ(info.error, kNotConfigured);
  EXPECT_FALSE(info.update_available);
  EXPECT_TRUE(api_.requests().empty());
}

}  // namespace
}  // namespace quillfen::update
