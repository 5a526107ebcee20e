/*
 * Exercises decode_update_arena on messages built in memory with ProtoWriter and the recording
 * builder. The tests go from a full round trip, through the presence and merging of the player
 * list, to the skipping of unknown fields and a table of malformed messages. Player-level cases
 * are encoded as one player and wrapped by arena_of, so the bytes under test pass through the
 * outer levels of the decoder first.
 */
#include "library/src/recording/packet/update_arena.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/recording_builder.h"

namespace quillfen::recording::packet {
namespace {

using test::ProtoWriter;

// The byte span only borrows the string, which is enough because the decoded players own copies of
// their text and bytes.
Result<UpdateArena> decode(const std::string& s) {
  return decode_update_arena(std::as_bytes(std::span<const char>(s.data(), s.size())));
}

// Wraps one encoded Player into UpdateArena { Players { player } }.
std::string arena_of(const std::string& player) {
  // Both wrappers use field number 1: the inner call makes the player an entry of the list, the
  // outer one makes the list a field of the arena.
  return ProtoWriter().bytes_field(1, ProtoWriter().bytes_field(1, player).bytes()).bytes();
}

TEST(UpdateArena, EveryFieldRoundTrips) {
  Player p;
  p.vehicle_id = 77;
  p.serialized_veh_data = std::vector<std::uint8_t>{0x01, 0x02, 0xff};
  p.nickname = "Игрок_1";
  p.team_number = 2;
  // Above 2^31-1, so a detour through a signed 32-bit value would show.
  p.account_id = 4000000000u;
  p.clan_tag = "CLAN";
  // A present zero has to come back as present, not as an absent optional; the empty player below
  // covers the absent side.
  p.prebattle_id = 0;
  p.platoon_number = 3;
  p.room_member_only = 1;
  p.boosters = {"b1", "b2"};
  // A negative type checks that the sign survives the varint encoding.
  p.gun_marks = GunMarks{-5};
  p.gunmarkerlevel = 3;
  Player empty;  // every optional absent, every scalar zero
  auto r = decode(test::encode_update_arena({p, empty}));
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(r->players);
  ASSERT_EQ(r->players->size(), 2u);
  EXPECT_EQ((*r->players)[0], p);
  EXPECT_EQ((*r->players)[1], empty);
}

TEST(UpdateArena, PlayerListPresence) {
  // The message is not empty, but its only field is unknown at the top level, so no list may be
  // created.
  auto absent = decode(ProtoWriter().varint_field(5, 1).bytes());
  ASSERT_TRUE(absent);
  EXPECT_FALSE(absent->players);
  // A zero-length field 1 still counts as an occurrence, which makes the list present with no
  // players in it.
  auto empty = decode(ProtoWriter().bytes_field(1, "").bytes());
  ASSERT_TRUE(empty);
  ASSERT_TRUE(empty->players);
  EXPECT_TRUE(empty->players->empty());
  // Two Players messages merge: their lists concatenate.
  const std::string one = test::encode_update_arena({Player{}});
  // Joining two encoded messages byte for byte gives one message with field 1 twice, so one player
  // from each makes two.
  auto merged = decode(one + one);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->players->size(), 2u);
}

TEST(UpdateArena, WireRules) {
  // Later scalars replace, repeated fields append, messages merge, unknown fields of
  // every wire type are skipped.
  const std::string player = ProtoWriter()
                                 .bytes_field(3, "Alpha")
                                 .bytes_field(3, "Beta")
                                 .varint_field(4, 1)
                                 .varint_field(4, 2)
                                 .bytes_field(19, "x")
                                 .bytes_field(19, "y")
                                 .bytes_field(25, ProtoWriter().varint_field(1, 7).bytes())
                                 .bytes_field(25, ProtoWriter().varint_field(2, 9).bytes())
                                 .varint_field(99, 1)
                                 .fixed32_field(98, 1)
                                 .raw(test::varint(97 << 3 | 1) + std::string(8, '\0'))
                                 .bytes_field(96, "\xff\xff")
                                 .varint_field(7, 0xFFFFFFFF0000002AULL)  // uint32 keeps the low bits
                                 .bytes();
  auto r = decode(arena_of(player));
  ASSERT_TRUE(r) << r.error();
  const Player& p = r->players->at(0);
  EXPECT_EQ(p.nickname, "Beta");
  EXPECT_EQ(p.team_number, 2u);
  EXPECT_EQ(p.boosters, (std::vector<std::string>{"x", "y"}));
  ASSERT_TRUE(p.gun_marks);
  // The second gun marks message holds only the unknown field 2, so the 7 from the first must
  // survive the merge.
  EXPECT_EQ(p.gun_marks->type, 7);
  // The low 32 bits of 0xFFFFFFFF0000002A are 0x2A, which is 42.
  EXPECT_EQ(p.account_id, 42u);
}

// The low three bits of a tag are the wire type, 3 to open a group and 4 to close it. Field 50
// gives the tags 403 and 404, and the field number in both must agree.
std::string group(std::uint32_t field, const std::string& inside) {
  return test::varint(field << 3 | 3) + inside + test::varint(field << 3 | 4);
}

// Fields a later game version may add, at every level of the message: groups (even
// nested, holding anything), the reserved numbers 19000 to 19999 and the largest field
// number are skipped.
TEST(UpdateArena, SkipsUnknownFieldsOfEveryKind) {
  const std::string unknown = group(50, ProtoWriter().varint_field(1, 5).bytes() +
                                            group(51, ProtoWriter().bytes_field(3, "\xff").bytes()) +
                                            group(50, ""))  // nested, same number
                              + ProtoWriter().varint_field(19000, 1).bytes_field(19999, "r").bytes() +
                              ProtoWriter().fixed32_field((1U << 29) - 1, 7).bytes();
  const std::string marks = unknown + ProtoWriter().varint_field(1, 4).bytes();
  const std::string player = unknown + ProtoWriter().bytes_field(3, "Alpha").bytes_field(25, marks).bytes();
  const std::string players = unknown + ProtoWriter().bytes_field(1, player).bytes();
  // The unknown fields also follow the player list, so the loop has to carry on correctly after a
  // known field.
  const std::string arena = unknown + ProtoWriter().bytes_field(1, players).bytes() + unknown;
  auto r = decode(arena);
  ASSERT_TRUE(r) << r.error();
  ASSERT_TRUE(r->players);
  ASSERT_EQ(r->players->size(), 1u);
  EXPECT_EQ(r->players->at(0).nickname, "Alpha");
  EXPECT_EQ(r->players->at(0).gun_marks, GunMarks{4});
}

TEST(UpdateArena, DecodingErrors) {
  struct Case {
    const char* what;
    std::string message;
  };
  // Several cases sit just past a limit. The bytes c3 28 are a two-byte lead without its
  // continuation, and ed a0 80 would encode the surrogate U+D800. A tag of 2^32 shifted right by
  // three is field number 2^29, one above the largest. The length case announces 50 bytes but
  // supplies three.
  const Case cases[] = {
      {"nickname not UTF-8", arena_of(ProtoWriter().bytes_field(3, "\xc3\x28").bytes())},
      {"clan tag not UTF-8", arena_of(ProtoWriter().bytes_field(8, "\xed\xa0\x80").bytes())},
      {"booster not UTF-8", arena_of(ProtoWriter().bytes_field(19, "\xff").bytes())},
      {"team number as bytes", arena_of(ProtoWriter().bytes_field(4, "1").bytes())},
      {"nickname as varint", arena_of(ProtoWriter().varint_field(3, 1).bytes())},
      {"gun marks as varint", arena_of(ProtoWriter().varint_field(25, 1).bytes())},
      {"players as fixed32", ProtoWriter().fixed32_field(1, 0).bytes()},
      {"field number 0", arena_of(ProtoWriter().varint_field(0, 1).bytes())},
      {"field number 0 at the top", ProtoWriter().varint_field(0, 1).bytes()},
      {"length past the end", arena_of(test::varint(3 << 3 | 2) + test::varint(50) + "abc")},
      {"varint cut short", arena_of(test::varint(4 << 3) + "\x80")},
      {"wire type 7", arena_of(test::varint(4 << 3 | 7))},
      {"wire type 6 inside a group", arena_of(group(50, test::varint(4 << 3 | 6)))},
      {"known field as a group", arena_of(group(3, ""))},
      {"players as a group", group(1, "")},
      {"end of a group never started", arena_of(test::varint(50 << 3 | 4))},
      {"group without its end", arena_of(test::varint(50 << 3 | 3) + test::varint(5 << 3) + "\x01")},
      {"group ending with another number", arena_of(test::varint(50 << 3 | 3) + test::varint(51 << 3 | 4))},
      {"field number above 2^29-1", arena_of(test::varint(std::uint64_t{1} << 32))},
      {"tag longer than 10 bytes", arena_of(std::string(10, '\x80') + "\x01")},
      {"groups nested 101 deep", [] {
         // Each pass wraps the previous result, so the innermost group is empty and the whole is
         // 101 groups deep in 404 bytes. Its groups are all properly closed, so only a limit on
         // nesting can reject it.
         std::string nested;
         for (int i = 0; i < 101; ++i) nested = group(50, nested);
         return nested;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the failure is checked, not its text; the trace names the case that was wrongly
    // accepted.
    EXPECT_FALSE(decode(c.message));
  }
}

}  // namespace
}  // namespace quillfen::recording::packet
