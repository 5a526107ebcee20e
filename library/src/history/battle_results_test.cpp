/*
 * Tests parse_battle_results and parse_replay_meta on input built in memory. ProtoWriter encodes
 * the messages, record wraps one in the pickled pair, and parse passes the bytes to the parser.
 * Between them the tests cover skipping unknown fields, deriving a target's destruction from an
 * absent field, and telling input that must fail from input that merely leaves a value unknown.
 */
#include "library/src/history/battle_results.h"
#include "library/src/history/replay_meta.h"

#include "test_support/battle_archive.h"
#include "test_support/recording_builder.h"

#include <gtest/gtest.h>

#include <string>

namespace quillfen::history {
namespace {

using test::PickleWriter;
using test::ProtoWriter;

recording::Result<BattleResults> parse(const std::string& bytes) {
  return parse_battle_results(std::as_bytes(std::span<const char>(bytes.data(), bytes.size())));
}

// Every message wrapped here gets arena id 42, which the first test expects back.
std::string record(const std::string& message) { return test::battle_results_dat(42, message); }

// Unknown fields stand before and between the known ones. A skip that consumed the wrong number of
// bytes would spoil the known fields after it, so the checks on their values also check the
// skipping.
TEST(BattleResults, FieldsTheGameAddsAreSkippedWhateverTheirWireType) {
  ProtoWriter vehicle_info;
  vehicle_info.varint_field(101, 7).fixed32_field(50, 1).varint_field(102, 2)
      .raw("\x9b\x06\x08\x01\x9c\x06")  // a group, field 99
      .raw("\xa1\x06" + std::string(8, '\x01'))  // fixed64, field 100
      .varint_field(103, 2561).varint_field(1, 0xFFFFFFFFFFFFFFFDULL);
  ProtoWriter vehicle;
  vehicle.varint_field(1, 70).bytes_field(2, vehicle_info.bytes()).bytes_field(3, "later");
  ProtoWriter message;
  // Fields 3 and 302 are left out on purpose: the checks below expect winner_team and
  // author_targets to be absent, not zero or empty.
  message.varint_field(5, 427).bytes_field(8, "\x10\xc7").varint_field(2, 1693337608)
      .bytes_field(301, vehicle.bytes()).fixed32_field(19500, 3);
  const auto r = parse(record(message.bytes()));
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(r->arena_id, 42U);
  EXPECT_EQ(r->started_at, 1693337608);
  EXPECT_FALSE(r->winner_team);
  EXPECT_FALSE(r->author_targets);
  ASSERT_EQ(r->vehicles.size(), 1U);
  const RecordVehicle& v = r->vehicles[0];
  EXPECT_EQ(v.vehicle_id, 70U);
  EXPECT_EQ(v.account_id, 7U);
  EXPECT_EQ(v.team, 2U);
  EXPECT_EQ(v.tank_id, 2561U);
  EXPECT_EQ(v.health_left, -3);  // what the game leaves a destroyed vehicle
  EXPECT_FALSE(v.survived());
}

// Two targets differ in whether field 2 is there, and both carry damage, so damage alone cannot
// decide destroyed.
TEST(BattleResults, AuthorTargetsDestroyedAreThoseWithoutField2) {
  const auto target = [](std::uint64_t id, bool destroyed, std::uint64_t damage) {
    ProtoWriter dealings;
    // The parser never reads this value; writing the field at all is what marks the target as not
    // destroyed.
    if (!destroyed) dealings.varint_field(2, 0xFFFFFFFFFFFFFFFFULL);
    dealings.varint_field(3, 1).varint_field(7, damage);
    ProtoWriter t;
    t.varint_field(1, id).bytes_field(2, dealings.bytes());
    return t.bytes();
  };
  ProtoWriter list;
  list.bytes_field(1, target(10, true, 300)).bytes_field(1, target(11, false, 45));
  ProtoWriter message;
  message.bytes_field(302, list.bytes());
  const auto r = parse(record(message.bytes()));
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(r->author_targets);
  ASSERT_EQ(r->author_targets->size(), 2U);
  EXPECT_TRUE((*r->author_targets)[0].destroyed);
  EXPECT_EQ((*r->author_targets)[0].damage, 300U);
  EXPECT_FALSE((*r->author_targets)[1].destroyed);
  EXPECT_EQ((*r->author_targets)[1].vehicle_id, 11U);
}

// Each case breaks one layer: the pickle, the shape of the pair, the wire format, a limit on size
// or count, or the encoding of a name.
TEST(BattleResults, WhatIsNotARecordFailsWithTheReason) {
  // Field 2 is read as a varint at the top level, so sending it as bytes gives the wrong wire
  // type.
  ProtoWriter bytes_for_varint;
  bytes_for_varint.bytes_field(2, "x");
  ProtoWriter bad_name_info;
  bad_name_info.bytes_field(1, "\xff\xfe");
  ProtoWriter bad_name;
  bad_name.varint_field(1, 5).bytes_field(2, bad_name_info.bytes());
  ProtoWriter bad_name_message;
  bad_name_message.bytes_field(201, bad_name.bytes());
  ProtoWriter crowd;
  // One more than the 1000 entries allowed. An empty vehicle message is valid in itself, so only
  // the count can cause the failure.
  for (int i = 0; i < 1001; ++i) crowd.bytes_field(301, "");
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"not a pickle", "PK\x03\x04"},
      {"a lone integer", PickleWriter(2).integer(5).finish()},
      {"a pair of integers", PickleWriter(2).integer(5).integer(6).pair().finish()},
      {"a negative arena id", PickleWriter(2).integer(-5).py2_string("").pair().finish()},
      {"text instead of bytes", PickleWriter(2).integer(5).text("\x10\x01").pair().finish()},
      {"a message cut short", record("\x10")},
      {"a read field of another wire type", record(bytes_for_varint.bytes())},
      {"a nickname that is not UTF-8", record(bad_name_message.bytes())},
      {"more vehicles than any battle", record(crowd.bytes())},
      {"too large", std::string(kMaxBattleResultsSize + 1, '\0')},
  };
  for (const auto& c : cases) {
    const auto r = parse(c.bytes);
    EXPECT_FALSE(r) << c.what;
    // EXPECT_FALSE does not end the test, so this guard keeps error() from being called on a
    // result that unexpectedly succeeded.
    if (!r) {
      EXPECT_FALSE(r.error().empty()) << c.what;
    }
  }
}

TEST(ReplayMeta, NumbersAsStringsOrNumbersAndTheRequiredMembers) {
  const auto m = parse_replay_meta(
      R"({"arenaUniqueId":"1738986527111683804","battleStartTime":1773051624,"dbid":"3115055801",)"
      R"("playerName":"CHRD-A158布丁","version":"11.18.0_china_apple","mapName":"rift",)"
      R"("battleDuration":302.68161,"vehicleCompDescriptor":15697,"arenaBonusType":"1"})");
  ASSERT_TRUE(m) << m.error();
  // This id is above 2^53 and not exactly representable as a double, so the check would catch a
  // parser that went through floating point.
  EXPECT_EQ(m->arena_id, 1738986527111683804ULL);
  EXPECT_EQ(m->started_at, 1773051624);
  EXPECT_EQ(m->author_account_id, 3115055801ULL);
  EXPECT_EQ(m->author_nickname, "CHRD-A158布丁");
  EXPECT_EQ(m->bonus_type, 1U);
  EXPECT_EQ(m->tank_id, 15697U);
  ASSERT_TRUE(m->duration_s);
  EXPECT_DOUBLE_EQ(*m->duration_s, 302.68161);

  // The required members are valid here, with the string and number forms swapped for the arena id
  // and start time. The optional ones have a wrong type or range, such as 4294967296, one more
  // than 32 bits can hold, and must come back absent without failing the parse.
  const auto sparse = parse_replay_meta(
      R"({"arenaUniqueId":5,"battleStartTime":"6","dbid":7,"playerName":"x","mapName":3,)"
      R"("vehicleCompDescriptor":-1,"battleDuration":"long","arenaBonusType":4294967296})");
  ASSERT_TRUE(sparse) << sparse.error();
  EXPECT_FALSE(sparse->map);
  EXPECT_FALSE(sparse->tank_id);
  EXPECT_FALSE(sparse->duration_s);
  EXPECT_FALSE(sparse->bonus_type);

  // Here the fault lies in the document itself or in a required member, so the whole parse must
  // fail: empty text, an array, an unclosed object, no arena id, an id with a trailing letter, a
  // negative dbid and a numeric player name.
  for (const char* bad : {"", "[]", "{\"arenaUniqueId\":1", R"({"battleStartTime":1,"dbid":1,"playerName":"x"})",
                          R"({"arenaUniqueId":"12x","battleStartTime":1,"dbid":1,"playerName":"x"})",
                          R"({"arenaUniqueId":1,"battleStartTime":1,"dbid":-1,"playerName":"x"})",
                          R"({"arenaUniqueId":1,"battleStartTime":1,"dbid":1,"playerName":7})"}) {
    EXPECT_FALSE(parse_replay_meta(bad)) << bad;
  }
}

}  // namespace
}  // namespace quillfen::history
