/*
 * Feeds pickles to decode_base_player_create_args from two sources: fixture files, which must all
 * yield the same two lists, and streams assembled opcode by opcode with PickleWriter for shapes
 * that are awkward to get from Python. The accepted forms are compared by value. The rejected ones
 * check only that decoding fails.
 */
#include "library/src/models/data/packet/base_player_create_args.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "test_support/fixture_paths.h"
#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

namespace quillfen::data::packet {
namespace {

// The span borrows the string. Passing a temporary works because it lives until the end of the
// full expression, by which time the decoder has returned.
std::span<const std::byte> bytes_of(const std::string& s) {
  return std::as_bytes(std::span<const char>(s.data(), s.size()));
}

// The values testdata/make_pickles.py writes.
const std::vector<std::uint64_t> kAccounts = {1001, 1002, 1003, 5000000000ULL, 2147483648ULL};
// The ids cross two limits: 2147483648 is one more than a signed 32-bit integer holds, and
// 5000000000 does not fit in 32 bits at all. The comparison is ordered, so the dict's pickled
// order must be kept too.
const std::vector<BattleCategoryEntry> kCategories = {
    {1001, 0}, {1002, 1}, {1003, 0}, {5000000000ULL, 1}, {2147483648ULL, 0}};

// Pickles written by CPython itself, in every protocol and both forms.
TEST(BasePlayerCreateArgs, ReadsPicklesWrittenByCPython) {
  // Six protocols in two forms plus four special files make sixteen fixtures.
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
        test::read_file(test::source_path("library/src/models/data/packet/testdata/" + name));
    // Without this check, a fixture that reads as empty would look like a decoder error.
    ASSERT_FALSE(data.empty());
    auto args = decode_base_player_create_args(bytes_of(data));
    ASSERT_TRUE(args) << args.error();
    EXPECT_EQ(args->account_database_ids, kAccounts);
    EXPECT_EQ(args->players_battle_categories_ids, kCategories);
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
  // Here the keys are missing altogether, whereas above they were present with None.
  auto empty = decode_base_player_create_args(bytes_of(test::PickleWriter().empty_dict().finish()));
  ASSERT_TRUE(empty) << empty.error();
  EXPECT_FALSE(empty->account_database_ids);
}

TEST(BasePlayerCreateArgs, RejectsWrongShapes) {
  // Writes a tuple of `count` Nones, not necessarily ten.
  auto ten_nones = [](int count) {
    test::PickleWriter w;
    w.mark();
    for (int i = 0; i < count; ++i) w.none();
    return w.tuple().finish();
  };
  // Builds a dict with a single entry, whose value is whatever emit_value writes. This way a case
  // differs from valid input in that value alone.
  auto dict_with = [](std::string_view key, auto&& emit_value) {
    test::PickleWriter w;
    w.empty_dict().mark().text(key);
    emit_value(w);
    return w.setitems().finish();
  };
  // Ten is the smallest accepted length and eleven shows that extra members do no harm, so the
  // nine-member case below fails on its count.
  EXPECT_TRUE(decode_base_player_create_args(bytes_of(ten_nones(10))));
  EXPECT_TRUE(decode_base_player_create_args(bytes_of(ten_nones(11))));

  struct Case {
    const char* what;
    std::string pickle;
  };
  const Case cases[] = {
      {"nine members", ten_nones(9)},
      {"an integer", test::PickleWriter().integer(5).finish()},
      {"category above 255", dict_with("playersBattleCategoriesIds", [](auto& w) {
         // 256 is the first value that no longer fits the eight-bit category.
         w.empty_dict().mark().integer(1001).integer(256).setitems();
       })},
      {"negative account id", dict_with("accountDatabaseIds", [](auto& w) {
         w.empty_list().mark().integer(-1).appends();
       })},
      {"account id of 2^64", dict_with("accountDatabaseIds", [](auto& w) {
         // The length 11 is passed explicitly because the literal contains zero bytes, and a plain
         // C string would end at the first one.
         w.empty_list().mark().raw(std::string("\x8a\x09\x00\x00\x00\x00\x00\x00\x00\x00\x01", 11)).appends();
       })},
      {"account id as text", dict_with("accountDatabaseIds", [](auto& w) {
         // Digits inside a string are not converted to a number.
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

// The same key is written twice with different string opcodes, first with id 1 and then with
// 2^64-1, the largest id allowed. The second value must replace the first, not be appended to it.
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
}  // namespace quillfen::data::packet
