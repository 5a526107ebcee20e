#include "library/src/recording/packet/base_player_create_args.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "test_support/fixture_paths.h"
#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

namespace quillfen::recording::packet {
namespace {

std::span<const std::byte> bytes_of(const std::string& s) {
  return std::as_bytes(std::span<const char>(s.data(), s.size()));
}

// The values testdata/make_pickles.py writes.
const std::vector<std::uint64_t> kAccounts = {1001, 1002, 1003, 5000000000ULL, 2147483648ULL};
const std::vector<BattleCategoryEntry> kCategories = {
    {1001, 0}, {1002, 1}, {1003, 0}, {5000000000ULL, 1}, {2147483648ULL, 0}};

// Pickles written by CPython itself, in every protocol and both forms.
TEST(BasePlayerCreateArgs, ReadsPicklesWrittenByCPython) {
  std::vector<std::string> names;
  for (int p = 0; p <= 5; ++p) {
    names.push_back("args_dict_p" + std::to_string(p) + ".pickle");
    names.push_back("args_tuple_p" + std::to_string(p) + ".pickle");
  }
  names.insert(names.end(), {"args_dict_bytes_keys_p2.pickle", "args_dict_bytes_keys_p3.pickle",
                             "args_py2_binary.pickle", "args_py2_text.pickle"});
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const std::string data =
        test::read_file(test::source_path("library/src/recording/packet/testdata/" + name));
    ASSERT_FALSE(data.empty());
    auto args = decode_base_player_create_args(bytes_of(data));
    ASSERT_TRUE(args) << args.error();
    EXPECT_EQ(args->account_database_ids, kAccounts);
    EXPECT_EQ(args->players_battle_categories_ids, kCategories);
  }
}

// What the game writes: protocol 2, byte-string keys, battle categories as pairs,
// floats, members missing (no accountDatabaseIds) or added (a training room's eight).
TEST(BasePlayerCreateArgs, ReadsTheShapesTheGameWrites) {
  const std::vector<BattleCategoryEntry> battle_categories = {
      {1001, std::nullopt}, {1002, std::nullopt}, {1003, std::nullopt},
      {2001, std::nullopt}, {2002, 1},            {2003, std::nullopt}};
  const std::vector<std::uint64_t> battle_accounts = {2003, 2002, 2001, 1003, 1002, 1001};
  struct Case {
    const char* file;
    std::vector<BattleCategoryEntry> categories;
    std::optional<std::vector<std::uint64_t>> accounts;
  };
  const Case cases[] = {
      {"args_game_battle.pickle", battle_categories, battle_accounts},
      {"args_game_no_accounts.pickle", battle_categories, std::nullopt},
      {"args_game_training.pickle", {{7001, 0}}, std::vector<std::uint64_t>{7001}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string data = test::read_file(
        test::source_path(std::string("library/src/recording/packet/testdata/") + c.file));
    ASSERT_FALSE(data.empty());
    auto args = decode_base_player_create_args(bytes_of(data));
    ASSERT_TRUE(args) << args.error();
    EXPECT_EQ(args->players_battle_categories_ids, c.categories);
    EXPECT_EQ(args->account_database_ids, c.accounts);
  }
  // The test recordings' writer of the same shapes.
  test::GameArgsContent game;
  game.categories = {{1001, 13, 544600225}, {1002, 0, std::nullopt}, {5000000000ULL, 8, 3000000000LL}};
  game.accounts = {{1001, 1002, 5000000000ULL}};
  for (bool training : {false, true}) {
    game.training_room = training;
    auto args = decode_base_player_create_args(bytes_of(test::pickle_game_args(game)));
    ASSERT_TRUE(args) << args.error();
    EXPECT_EQ(args->players_battle_categories_ids,
              (std::vector<BattleCategoryEntry>{{1001, std::nullopt}, {1002, 0}, {5000000000ULL, std::nullopt}}));
    EXPECT_EQ(args->account_database_ids, game.accounts);
  }
}

// Any value other than an integer of 0 to 255 is "another category", never a failure.
TEST(BasePlayerCreateArgs, OddCategoryValuesCountAsAnotherCategory) {
  test::PickleWriter w;
  w.empty_dict().mark().text("playersBattleCategoriesIds").empty_dict().mark();
  w.integer(1).integer(256);
  w.integer(2).integer(-1);
  w.integer(3).integer(13).integer(544600225).pair();
  w.integer(4).floating(1.0);
  w.integer(5).text("0");
  w.integer(6).none();
  w.integer(7).empty_list();
  w.integer(8).integer(255);
  w.setitems().setitems();
  auto args = decode_base_player_create_args(bytes_of(w.finish()));
  ASSERT_TRUE(args) << args.error();
  EXPECT_EQ(args->players_battle_categories_ids,
            (std::vector<BattleCategoryEntry>{{1, std::nullopt}, {2, std::nullopt}, {3, std::nullopt},
                                              {4, std::nullopt}, {5, std::nullopt}, {6, std::nullopt},
                                              {7, std::nullopt}, {8, 255}}));
}

// The lenient reader's view: a problem in one place costs only what lies there.
TEST(BasePlayerCreateArgs, KeepsWhatItCouldReadAfterAProblem) {
  auto dict = [](auto&& emit_members) {
    test::PickleWriter w;
    w.empty_dict().mark();
    emit_members(w);
    return w.setitems().finish();
  };
  auto accounts = [](test::PickleWriter& w, auto&&... items) {
    w.text("accountDatabaseIds").empty_list().mark();
    (items(w), ...);
    w.appends();
  };
  auto id = [](std::int64_t v) { return [v](test::PickleWriter& w) { w.integer(v); }; };
  auto bad = [](test::PickleWriter& w) { w.text("x"); };
  using Ids = std::optional<std::vector<std::uint64_t>>;
  using Categories = std::optional<std::vector<BattleCategoryEntry>>;
  struct Case {
    const char* what;
    std::string pickle;
    Ids accounts;
    Categories categories;
  };
  const Case cases[] = {
      {"one bad account id", dict([&](auto& w) { accounts(w, id(5), bad, id(6)); }),
       std::vector<std::uint64_t>{5, 6}, std::nullopt},
      {"a bad category key",
       dict([&](auto& w) {
         w.text("playersBattleCategoriesIds").empty_dict().mark();
         w.text("k").integer(0).integer(9).integer(1);
         w.setitems();
         accounts(w, id(9));
       }),
       std::vector<std::uint64_t>{9}, std::vector<BattleCategoryEntry>{{9, 1}}},
      {"categories as a list",
       dict([&](auto& w) {
         w.text("playersBattleCategoriesIds").empty_list();
         accounts(w, id(4));
       }),
       std::vector<std::uint64_t>{4}, std::nullopt},
      {"a sequence of nine", [] {
         test::PickleWriter w;
         w.mark().empty_dict().mark().integer(3).integer(0).setitems();
         for (int i = 0; i < 8; ++i) w.none();
         return w.tuple().finish();
       }(),
       std::nullopt, std::vector<BattleCategoryEntry>{{3, 0}}},
      {"not a pickle", "}(", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(decode_base_player_create_args(bytes_of(c.pickle)));
    BasePlayerCreateArgs out;
    EXPECT_TRUE(read_base_player_create_args(bytes_of(c.pickle), out).has_value());
    EXPECT_EQ(out.account_database_ids, c.accounts);
    EXPECT_EQ(out.players_battle_categories_ids, c.categories);
  }
}

TEST(BasePlayerCreateArgs, MembersMayBeNoneOrMissing) {
  test::BasePlayerCreateArgsContent none;
  for (auto form : {test::ArgsForm::dict_text_keys, test::ArgsForm::dict_byte_keys,
                    test::ArgsForm::tuple}) {
    auto args = decode_base_player_create_args(
        bytes_of(test::pickle_base_player_create_args(none, form)));
    ASSERT_TRUE(args) << args.error();
    EXPECT_FALSE(args->account_database_ids);
    EXPECT_FALSE(args->players_battle_categories_ids);
  }
  auto empty = decode_base_player_create_args(bytes_of(test::PickleWriter().empty_dict().finish()));
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_FALSE(empty->account_database_ids);
}

TEST(BasePlayerCreateArgs, RejectsWrongShapes) {
  auto ten_nones = [](int count) {
    test::PickleWriter w;
    w.mark();
    for (int i = 0; i < count; ++i) w.none();
    return w.tuple().finish();
  };
  auto dict_with = [](std::string_view key, auto&& emit_value) {
    test::PickleWriter w;
    w.empty_dict().mark().text(key);
    emit_value(w);
    return w.setitems().finish();
  };
  EXPECT_TRUE(decode_base_player_create_args(bytes_of(ten_nones(10))));
  // Unknown members, whatever they hold, are no problem.
  EXPECT_TRUE(decode_base_player_create_args(bytes_of(dict_with("allyDamageEnabled", [](auto& w) {
    w.raw("c__main__\nSomething\n)R");  // an instance of a class
  }))));
  EXPECT_TRUE(decode_base_player_create_args(bytes_of(ten_nones(11))));

  struct Case {
    const char* what;
    std::string pickle;
  };
  const Case cases[] = {
      {"nine members", ten_nones(9)},
      {"an integer", test::PickleWriter().integer(5).finish()},
      {"negative account id", dict_with("accountDatabaseIds", [](auto& w) {
         w.empty_list().mark().integer(-1).appends();
       })},
      {"account id of 2^64", dict_with("accountDatabaseIds", [](auto& w) {
         w.empty_list().mark().raw(std::string("\x8a\x09\x00\x00\x00\x00\x00\x00\x00\x00\x01", 11)).appends();
       })},
      {"account id as text", dict_with("accountDatabaseIds", [](auto& w) {
         w.empty_list().mark().text("1001").appends();
       })},
      {"categories as a list", dict_with("playersBattleCategoriesIds", [](auto& w) {
         w.empty_list();
       })},
      {"bytes after the pickle", test::PickleWriter().empty_dict().finish() + "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(decode_base_player_create_args(bytes_of(c.pickle)));
  }
}

TEST(BasePlayerCreateArgs, LargestIdsAndLastKeyWins) {
  test::PickleWriter w;
  w.empty_dict().mark();
  w.text("accountDatabaseIds").empty_list().mark().integer(1).appends();
  w.py2_string("accountDatabaseIds").empty_list().mark().unsigned_integer(~0ULL).appends();
  auto args = decode_base_player_create_args(bytes_of(w.setitems().finish()));
  ASSERT_TRUE(args) << args.error();
  EXPECT_EQ(args->account_database_ids, std::vector<std::uint64_t>{~0ULL});
}

}  // namespace
}  // namespace quillfen::recording::packet
