#include "library/src/recording/packet/vehicle_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/recording_builder.h"

namespace quillfen::recording::packet {
namespace {

std::span<const std::byte> bytes_of(const std::string& s) {
  return std::as_bytes(std::span<const char>(s.data(), s.size()));
}

Player vehicle(std::uint32_t vehicle_id, std::vector<std::uint8_t> descriptor, std::string nick,
               std::uint32_t team, std::uint32_t account, std::optional<std::string> clan) {
  Player p;
  p.vehicle_id = vehicle_id;
  p.serialized_veh_data = std::move(descriptor);
  p.nickname = std::move(nick);
  p.team_number = team;
  p.account_id = account;
  p.clan_tag = std::move(clan);
  return p;
}

// The list as the game writes it, one tuple per vehicle: every position the roster
// needs lands in its field, an empty clan tag is no clan, and the members after the
// clan tag are not looked at.
TEST(VehicleList, ReadsThePlayersOfTheGamesTuples) {
  const std::vector<Player> players = {
      vehicle(17156648, {0x01, 0x48, 0xA6, 0x00}, "fwiff0", 1, 1029204383, "1PA"),
      vehicle(17156645, {0x51, 0x15}, "GamerJP98", 2, 1023637330, std::nullopt),
      vehicle(17156646, {}, "Жук", 2, 4294967295u, "NWOH"),
  };
  auto list = decode_vehicle_list(bytes_of(test::pickle_vehicle_list(players)));
  ASSERT_TRUE(list) << list.error();
  ASSERT_TRUE(list->players);
  EXPECT_EQ(*list->players, players);

  // A tuple of only the eight members read, names as Python 3 text, in a tuple.
  test::PickleWriter w;
  w.mark().mark().integer(5).py2_string("\x01\x11").text("Ünicode").integer(2).boolean(false)
      .boolean(false).integer(77).text("").tuple().tuple();
  auto short_form = decode_vehicle_list(bytes_of(w.finish()));
  ASSERT_TRUE(short_form) << short_form.error();
  EXPECT_EQ(*short_form->players,
            std::vector<Player>{vehicle(5, {0x01, 0x11}, "Ünicode", 2, 77, std::nullopt)});

  test::PickleWriter empty;
  auto none = decode_vehicle_list(bytes_of(empty.empty_list().finish()));
  ASSERT_TRUE(none) << none.error();
  EXPECT_EQ(none->players, std::vector<Player>{});
}

// What the roster cannot be read from fails with the reason, never a guess.
TEST(VehicleList, RefusesWhatIsNotAVehicleList) {
  using namespace std::string_literals;
  // One tuple with `member` (raw opcodes) in place of position `at`.
  const auto entry_with = [](std::size_t at, std::string_view member) {
    test::PickleWriter w;
    w.empty_list().mark().mark();
    const auto put = [&](std::size_t i, auto&& normal) {
      if (i == at) {
        w.raw(member);
      } else {
        normal();
      }
    };
    put(0, [&] { w.integer(1); });
    put(1, [&] { w.py2_string("\x01\x02"); });
    put(2, [&] { w.py2_string("Nick"); });
    put(3, [&] { w.integer(1); });
    put(4, [&] { w.boolean(true); });
    put(5, [&] { w.boolean(false); });
    put(6, [&] { w.integer(1001); });
    put(7, [&] { w.py2_string("CLAN"); });
    return w.tuple().appends().finish();
  };
  const auto seven_members = [] {
    test::PickleWriter w;
    w.empty_list().mark().mark();
    for (int i = 0; i < 7; ++i) w.integer(i);
    return w.tuple().appends().finish();
  };
  test::PickleWriter dict;
  test::PickleWriter list_entry;
  struct Case {
    std::string pickle;
    const char* error;
  };
  const Case cases[] = {
      {dict.empty_dict().finish(), "vehicle list is not a list"},
      {list_entry.empty_list().mark().empty_list().appends().finish(),
       "vehicle entry is not a tuple"},
      {seven_members(), "vehicle entry has 7 members, fewer than eight"},
      {entry_with(6, "\x8a\x05\x00\x00\x00\x00\x01"s), "account id is not an integer of 0 to 2^32-1"},
      {entry_with(3, "J\xff\xff\xff\xff"), "team is not an integer of 0 to 2^32-1"},
      {entry_with(0, "N"), "vehicle id is not an integer of 0 to 2^32-1"},
      {entry_with(1, "X\x02\x00\x00\x00\x01\x02"s), "vehicle descriptor is not bytes"},
      {entry_with(2, "U\x02\xc3\x28"), "nickname is not valid UTF-8"},
      {entry_with(7, "K\x01"), "clan tag is not a string"},
      {"\x80\x02]q", "pickle: pickle ends early"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    auto list = decode_vehicle_list(bytes_of(c.pickle));
    ASSERT_FALSE(list);
    EXPECT_EQ(list.error(), c.error);
  }
}

}  // namespace
}  // namespace quillfen::recording::packet
