// The publishers' real answers (../shared/real/api beside the repository), as
// saved by others: the encyclopedia and statistics readers must take every one.
// Skipped when the folder is missing.
#include "library/src/tanks/encyclopedia_tanks.h"
#include "library/src/publisher_api/statistics_client.h"

#include "test_support/environment.h"
#include "test_support/fixture_paths.h"
#include "test_support/library_context.h"
#include "test_support/library_log_capture.h"
#include "test_support/recording_builder.h"
#include "test_support/standin_api.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace quillfen::publisher_api {

using tanks::TankInfo;
using tanks::load_encyclopedia_tanks;
using tanks::parse_encyclopedia_answer;
using tanks::parse_tank_cache;
using tanks::tank_cache_text;
namespace {

namespace fs = std::filesystem;

fs::path real_api_folder() { return test::source_path("../shared/real/api"); }

#define REQUIRE_REAL_ANSWERS()                                                            \
  if (!fs::is_directory(real_api_folder())) {                                             \
    GTEST_SKIP() << real_api_folder().string() << " is missing: no real answer was read"; \
  }

std::string real_answer(const std::string& name) {
  return test::read_file(real_api_folder() / name);
}

TEST(RealEncyclopediaAnswers, EveryTankOfEveryAnswerIsRead) {
  REQUIRE_REAL_ANSWERS();
  struct Case {
    const char* file;
    std::size_t tanks;  // meta.count: every entry has a tier, a name and a type
    std::uint16_t sample;
    TankInfo info;
  };
  const Case cases[] = {
      {"encyclopedia_vehicles_eu_2022-12_fields_raw.json", 515, 1, {5, "T-34", "mediumTank", false}},
      {"encyclopedia_vehicles_eu_2023-12_full_raw.json", 535, 1, {5, "T-34", "mediumTank", false}},
      // A byte-order mark and CRLF line ends.
      {"encyclopedia_vehicles_ru_2017-07_bom_crlf.json", 281, 60929,
       {3, "БТ-7 артиллерийский", "lightTank", false}},
      {"encyclopedia_vehicles_ru_2018-01_tank_id_fields_filter.json", 2, 10753,
       {9, "СТ-I", "heavyTank", false}},
      {"encyclopedia_vehicles_ru_2018-01_tank_id_filter.json", 2, 10753,
       {9, "СТ-I", "heavyTank", false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto tanks = parse_encyclopedia_answer(real_answer(c.file));
    ASSERT_TRUE(tanks.has_value());
    EXPECT_EQ(tanks->size(), c.tanks);
    ASSERT_TRUE(tanks->count(c.sample));
    EXPECT_EQ(tanks->at(c.sample), c.info);
    // What the cache keeps of it comes back the same.
    const auto cached = parse_tank_cache(tank_cache_text({1765000000, *tanks}));
    ASSERT_TRUE(cached.has_value());
    EXPECT_EQ(cached->tanks, *tanks);
  }
}

// The whole source over HTTP: the 2017 answer with its byte-order mark and CRLF line
// ends, served as the publisher sent it, is read, cached and read back.
TEST(RealEncyclopediaAnswers, TheAnswerWithAByteOrderMarkLoadsAndCaches) {
  REQUIRE_REAL_ANSWERS();
  test::StandinApi api;
  test::LibraryLogCapture log;
  test::TempDir folder;
  RequestLimiter limiter;
  tanks::TankSource source =
      test::make_test_tank_source(lesta(), limiter, api.lesta_base_url(), {"ls0"});
  source.cache_folder = folder.path();
  const std::string body = real_answer("encyclopedia_vehicles_ru_2017-07_bom_crlf.json");
  ASSERT_EQ(body.substr(0, 3), "\xEF\xBB\xBF");
  api.add_faults(nlohmann::json::array({{{"kind", "body"}, {"body", body}}}).dump());
  const auto now = std::chrono::system_clock::now();
  const auto tanks = load_encyclopedia_tanks(source, now);
  ASSERT_TRUE(tanks.has_value());
  EXPECT_EQ(tanks->size(), 281u);
  const auto cached = load_encyclopedia_tanks(source, now + std::chrono::hours(1));
  ASSERT_TRUE(cached.has_value());
  EXPECT_EQ(*cached, *tanks);
}

// account/info: a public answer (its `private` member null) and two made with an
// access token (`private` filled in); the extra members change nothing.
TEST(RealAccountInfoAnswers, StatisticsOfEachAnswer) {
  REQUIRE_REAL_ANSWERS();
  struct Case {
    const char* file;
    std::uint32_t account;
    std::uint32_t battles;
    float win_rate;
    float avg_damage;
  };
  const Case cases[] = {
      {"account_info_eu_2020-12.json", 571050560, 4350, 2522 * 100.0f / 4350, 6471089.0f / 4350},
      {"account_info_ru_2018-01_new_account_sorted.json", 90277267, 30, 16 * 100.0f / 30,
       11114.0f / 30},
      {"account_info_ru_2018-01_private_sorted.json", 46512100, 17376, 8768 * 100.0f / 17376,
       18049746.0f / 17376},
  };
  for (const Case& c : cases) {
    for (const Publisher* publisher : publishers()) {
      SCOPED_TRACE(std::string(c.file) + " (" + std::string(publisher->name) + ")");
      const auto answer = nlohmann::json::parse(real_answer(c.file), nullptr, false);
      ASSERT_FALSE(answer.is_discarded());
      EXPECT_TRUE(check_statistics_status(answer, *publisher));
      PlayersList players(1);
      players[0].account_id = c.account;
      merge_statistics_answer(players, answer, *publisher);
      EXPECT_EQ(players[0].battles, c.battles);
      ASSERT_TRUE(players[0].win_rate && players[0].avg_damage);
      EXPECT_FLOAT_EQ(*players[0].win_rate, c.win_rate);
      EXPECT_FLOAT_EQ(*players[0].avg_damage, c.avg_damage);
    }
  }
}

}  // namespace
}  // namespace quillfen::publisher_api
