#include "library/src/tanks/encyclopedia_tanks.h"


#include "test_support/library_context.h"
#include "test_support/library_log_capture.h"
#include "test_support/standin_api.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace quillfen::tanks {

namespace {

using namespace std::chrono_literals;

TEST(EncyclopediaAnswer, KeepsUsableEntriesAndRefusesAnythingButAnOkAnswer) {
  // Two of the seven entries survive. The others fail one rule each: a null member, no tier, tier
  // 256 (over 255), id 70000 (over 65535) and a name with a letter in it. Entry 64001 has no
  // tank_id member, so the key has to come from the member name.
  const auto tanks = parse_encyclopedia_answer(R"({"status":"ok","meta":{"count":7},"data":{
      "2561": {"tank_id":2561,"name":"T-62A","tier":10,"type":"mediumTank","nation":"ussr",
               "is_premium":false},
      "64001": {"name":"Опытный","tier":8,"type":"heavyTank","is_premium":true},
      "3": null,
      "4": {"name":"No tier","type":"lightTank"},
      "5": {"name":"Big","tier":256,"type":"x"},
      "70000": {"name":"Too far","tier":1,"type":"x"},
      "6x": {"name":"Bad id","tier":1,"type":"x"}}})");
  ASSERT_TRUE(tanks.has_value());
  ASSERT_EQ(tanks->size(), 2u);
  const TankInfo& t62 = tanks->at(2561);
  EXPECT_EQ(t62.level, 10);
  EXPECT_EQ(t62.short_name, "T-62A");
  EXPECT_EQ(t62.tank_class, "mediumTank");
  EXPECT_FALSE(tanks->at(64001).test_tank) << "the encyclopedia marks no test tank";
  EXPECT_EQ(tanks->at(64001).short_name, "Опытный");

  // A fault in the frame around the tanks refuses the whole answer, whereas a bad entry above only
  // drops itself. The fifth text lacks its closing brace, so it is not JSON at all.
  for (const char* refused : {
           R"({"status":"error","error":{"code":407,"message":"INVALID_APPLICATION_ID"}})",
           R"({"data":{}})", R"({"status":"ok","data":[]})", R"({"status":"ok"})",
           R"({"status":"ok","data":{})", "", "<html>"}) {
    EXPECT_FALSE(parse_encyclopedia_answer(refused).has_value()) << refused;
  }
}

TEST(TankCache, RoundTripsAndIgnoresAnythingDamaged) {
  // The third member is left at its default 0, and the Cyrillic name checks that UTF-8 survives
  // being written and read back.
  TankCache cache{1765000000, {{2561, {10, "T-62A", "mediumTank", false}},
                               {1, {1, "МС-1", "lightTank", false}}}};
  const auto back = parse_tank_cache(tank_cache_text(cache));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->fetched_at, 1765000000);
  ASSERT_EQ(back->tanks.size(), 2u);
  EXPECT_EQ(back->tanks.at(1).short_name, "МС-1");

  const std::string good = tank_cache_text(cache);
  // The cache is judged more strictly than an API answer: one tank without its short name, or one
  // extra member, costs the whole cache. A stamp has to be an integer, so both the quoted number
  // and 1.5 are refused.
  for (const std::string& damaged : {
           good.substr(0, good.size() / 2),
           std::string(R"({"fetched_at":"1765000000","tanks":{}})"),
           std::string(R"({"fetched_at":1.5,"tanks":{}})"),
           std::string(R"({"tanks":{}})"),
           std::string(R"({"fetched_at":1,"tanks":{"1":{"level":1,"class":"c"}}})"),
           std::string(R"({"fetched_at":1,"tanks":{},"extra":0})"),
           std::string(R"([1,2])"), std::string()}) {
    EXPECT_FALSE(parse_tank_cache(damaged).has_value()) << damaged;
  }
}

// Holds what a load touches, fresh for each test. source() builds a new TankSource on each call,
// so a change to the id lists shows in the next load. The limiter is mutable because the const
// source() hands it on as a non-const object.
class EncyclopediaSource : public ::testing::Test {
 protected:
  test::StandinApi api;
  test::LibraryLogCapture log;
  test::TempDir folder;
  mutable publisher_api::RequestLimiter limiter;
  std::vector<std::string> wg_ids{"wg0", "wg1"};
  std::vector<std::string> lesta_ids{"ls0"};
  std::chrono::system_clock::time_point now = std::chrono::system_clock::now();

  // Where one publisher's tanks load from: the stand-in, the ids above, the folder.
  TankSource source(bool lesta) const {
    TankSource made = test::make_test_tank_source(
        lesta ? publisher_api::lesta() : publisher_api::wargaming(), limiter,
        lesta ? api.lesta_base_url() : api.base_url(), lesta ? lesta_ids : wg_ids);
    made.cache_folder = folder.path();
    // The callback reads the fixture's time through this, so a source must not outlive its test.
    made.now = [this] { return now; };
    return made;
  }

  std::size_t vehicle_requests() const {
    std::size_t count = 0;
    // Each comparison adds 0 or 1. Both publishers use the same path, so the count covers both
    // together.
    for (const auto& request : api.requests()) count += request.path == "/wotb/encyclopedia/vehicles/";
    return count;
  }
  void write_cache(bool lesta, const std::string& text) const {
    // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of
    // the statement, so the file is complete before a load reads it.
    std::ofstream(tank_cache_path(folder.path(), *source(lesta).api.publisher), std::ios::binary)
        << text;
  }
};

TEST_F(EncyclopediaSource, FetchesOnceADayAndCachesPerPublisher) {
  const auto wg = load_encyclopedia_tanks(source(false), now);
  ASSERT_TRUE(wg.has_value());
  EXPECT_EQ(wg->at(6929).short_name, "IS-7");
  EXPECT_EQ(wg->at(6929).tank_class, "heavyTank");
  EXPECT_FALSE(wg->at(64001).test_tank);
  // The second publisher still causes a request although the first one's cache is fresh, which
  // shows that the two do not share a cache file.
  const auto lesta = load_encyclopedia_tanks(source(true), now);
  ASSERT_TRUE(lesta.has_value());
  EXPECT_EQ(lesta->at(64257).short_name, "Опытный");
  const auto seen = api.requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].params.at("application_id"), "wg0");
  EXPECT_EQ(seen[0].params.at("fields"), encyclopedia_fields);
  EXPECT_EQ(seen[1].params.at("application_id"), "ls0");
  // The request above carried wg0, while the log shows only asterisks in its place.
  EXPECT_EQ(log.lines().front(), "[tank_db] fetch " + api.base_url() +
                                     "/wotb/encyclopedia/vehicles/?application_id=***&fields=" +
                                     encyclopedia_fields);

  // Within a day the cache answers, even with the API down.
  api.add_faults(R"([{"kind":"status","code":503,"times":-1}])");
  // 23 hours is under the 24 hour limit. The count staying at 2 proves that the API was not even
  // tried.
  const auto cached = load_encyclopedia_tanks(source(false), now + 23h);
  ASSERT_TRUE(cached.has_value());
  EXPECT_EQ(*cached, *wg);
  EXPECT_EQ(vehicle_requests(), 2u);
}

// A battle's tank missing from a fresh list fetches the list again, once a day at
// most: the day counts from the last try, kept in the cache, failed tries too.
TEST_F(EncyclopediaSource, AnUnknownTankRefreshesTheListAtMostOnceADay) {
  ASSERT_TRUE(load_encyclopedia_tanks(source(false), now).has_value());
  api.set_encyclopedia(false, R"({"18241": {"name":"New","tier":8,"type":"mediumTank"}})");
  // The list is only an hour old, so a plain load would take it from the cache; the refresh asks
  // regardless of age and stamps its try at one hour.
  const auto refreshed = refresh_encyclopedia_for_unknown(source(false), now + 1h);
  ASSERT_TRUE(refreshed.has_value());
  EXPECT_EQ(refreshed->at(18241).short_name, "New");
  EXPECT_EQ(vehicle_requests(), 2u);
  // 19 hours have passed since the try at one hour, so nothing is sent.
  EXPECT_FALSE(refresh_encyclopedia_for_unknown(source(false), now + 20h).has_value());
  EXPECT_EQ(vehicle_requests(), 2u);
  // The refreshed list is the cache now, also for the next program start.
  const auto cached = load_encyclopedia_tanks(source(false), now + 20h);
  ASSERT_TRUE(cached.has_value());
  EXPECT_EQ(*cached, *refreshed);
  EXPECT_EQ(vehicle_requests(), 2u);

  api.add_faults(R"([{"kind":"status","code":503}])");
  // 25 hours after the try at one hour another is allowed. It meets the 503, so the request count
  // rises but no list comes back.
  EXPECT_FALSE(refresh_encyclopedia_for_unknown(source(false), now + 26h).has_value());
  EXPECT_EQ(vehicle_requests(), 3u);
  EXPECT_FALSE(refresh_encyclopedia_for_unknown(source(false), now + 27h).has_value());
  EXPECT_EQ(vehicle_requests(), 3u) << "a failed try counts too";
  // The day now counts from the failed try at 26 hours: 27 was one hour later and refused, 51 is
  // 25 hours later and allowed.
  EXPECT_TRUE(refresh_encyclopedia_for_unknown(source(false), now + 51h).has_value());
  EXPECT_EQ(vehicle_requests(), 4u);
}

TEST_F(EncyclopediaSource, AnOldCacheIsRefreshedAndStillServesWhenTheApiFails) {
  ASSERT_TRUE(load_encyclopedia_tanks(source(false), now).has_value());
  api.set_encyclopedia(false, R"({"1": {"name":"New","tier":2,"type":"lightTank"}})");
  // At 25 hours the cache is past its day. The new answer replaces the old list instead of being
  // merged into it, hence the single tank.
  const auto refreshed = load_encyclopedia_tanks(source(false), now + 25h);
  ASSERT_TRUE(refreshed.has_value());
  EXPECT_EQ(refreshed->size(), 1u);
  EXPECT_EQ(vehicle_requests(), 2u);

  // The cache was last fetched at 25 hours, so at 50 it is stale in each round. A failed load must
  // not renew its stamp, or the later rounds would be answered from the cache without meeting
  // their fault.
  for (const char* fault : {R"({"kind":"drop"})", R"({"kind":"status","code":500})",
                            R"({"kind":"api_error","code":504,"message":"SOURCE_NOT_AVAILABLE"})",
                            R"({"kind":"non_json"})"}) {
    api.add_faults(std::string("[") + fault + "]");
    const auto old = load_encyclopedia_tanks(source(false), now + 50h);
    ASSERT_TRUE(old.has_value()) << fault;
    EXPECT_EQ(old->at(1).short_name, "New") << fault;
  }
  wg_ids.clear();
  EXPECT_TRUE(load_encyclopedia_tanks(source(false), now + 50h).has_value())
      << "without an id the old cache still serves";
}

TEST_F(EncyclopediaSource, NothingWithoutIdOrAnswerAndADamagedCacheIsNeverTrusted) {
  {
    TankSource without_ids = source(false);
    without_ids.api.application_ids.clear();
    EXPECT_FALSE(load_encyclopedia_tanks(without_ids, now).has_value());
    EXPECT_TRUE(api.requests().empty());
  }
  // The stamp is the present moment, so age cannot rule this cache out; only its malformed tank
  // entry does. With the one request dropped as well, no source is left.
  write_cache(false, R"({"fetched_at":)" + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                                               now.time_since_epoch()).count()) +
                         R"(,"tanks":{"1":{"level":"x"}}})");
  api.add_faults(R"([{"kind":"drop"}])");
  EXPECT_FALSE(load_encyclopedia_tanks(source(false), now).has_value());
  const auto fresh = load_encyclopedia_tanks(source(false), now);
  ASSERT_TRUE(fresh.has_value()) << "the damaged cache is replaced by a good answer";
  EXPECT_EQ(fresh->size(), 4u);
  // Reads the file back from disk, since the good answer has to be stored as well as returned.
  EXPECT_TRUE(parse_tank_cache([&] {
                std::ifstream in(tank_cache_path(folder.path(), publisher_api::wargaming()),
                                std::ios::binary);
                return std::string(std::istreambuf_iterator<char>(in), {});
              }()).has_value());
  const auto lines = log.lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "[tank_db] damaged cache ignored"), lines.end());

  // A cache stamped in the future is not fresh: the API is asked.
  write_cache(true, tank_cache_text(TankCache{std::chrono::duration_cast<std::chrono::seconds>(
                                                  (now + 48h).time_since_epoch()).count(), {}}));
  // A stamp 48 hours ahead gives a negative age, which a bare "less than a day" test would accept.
  // The planted cache holds no tanks, so the three returned here can only come from the API.
  const auto lesta = load_encyclopedia_tanks(source(true), now);
  ASSERT_TRUE(lesta.has_value());
  EXPECT_EQ(lesta->size(), 3u);
}

}  // namespace
}  // namespace quillfen::tanks
