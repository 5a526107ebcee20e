/*
 * Exercises decode_payload and, for what remains in the output after a failure,
 * decode_base_player_create directly. Payloads come from the test builders or are pieced together
 * by hand where a length, varint or prefix has to be wrong in one exact place. The type 8 tests go
 * through the fixed 12 bytes, the varint, the length prefix and the message in the order the
 * decoder reads them. The type 0 tests do the same for the nickname, the two values and the
 * pickled arguments.
 */
#include "library/src/recording/packet/payload.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/recording_builder.h"

namespace quillfen::recording::packet {
namespace {

using namespace std::string_literals;

// The length comes from s.size(), so payloads with embedded zero bytes arrive whole.
Result<Payload> decode(std::uint32_t type, const std::string& s) {
  return decode_payload(type, std::as_bytes(std::span<const char>(s.data(), s.size())));
}

// Null both for a failed decode and for a payload of another kind, so one ASSERT_NE covers the
// two. The pointer leads into r, which must outlive it.
const EntityMethodPayload* method(const Result<Payload>& r) {
  return r ? std::get_if<EntityMethodPayload>(&r.value()) : nullptr;
}

Player someone() {
  Player p;
  p.account_id = 9;
  p.nickname = "Nine";
  return p;
}

TEST(PayloadDecoder, ArenaUpdateMethodIds) {
  const std::string message = test::encode_update_arena({someone()});
  // Running past 63 also covers the range check in is_arena_update_method: a 64-bit mask must not
  // be shifted by 64 or more.
  for (std::uint32_t id = 0; id < 70; ++id) {
    SCOPED_TRACE(id);
    // The ids are written out instead of asking is_arena_update_method, so a wrong bit in the mask
    // makes the test fail.
    const bool arena = id == 47 || id == 48 || id == 50 || id == 51 || id == 54 || id == 55 || id == 56;
    auto r = decode(8, test::entity_method_payload(id, message, 300));
    ASSERT_NE(method(r), nullptr);
    EXPECT_EQ(method(r)->method_id, id);
    EXPECT_EQ(method(r)->roster.has_value(), arena);
    // 300 takes two varint bytes (AC 02), so the continuation bit is followed too. For other
    // methods the decoder returns before the varint, which stays unset.
    EXPECT_EQ(method(r)->varint, arena ? std::optional<std::uint64_t>(300) : std::nullopt);
  }
  // Beyond the id, other methods are not looked at, however short or odd.
  auto short_other = decode(8, test::le32(1) + test::le32(49));
  // Exactly the 8-byte minimum. Id 49 lies between two arena ids and its mask bit is clear.
  ASSERT_NE(method(short_other), nullptr);
  EXPECT_FALSE(method(short_other)->roster);
}

TEST(PayloadDecoder, ArenaUpdateLengthPrefix) {
  const std::string message = test::encode_update_arena({someone()});
  // Keeps the message within the one-byte prefix form, where 0xFF is reserved as the escape to the
  // long form.
  ASSERT_LT(message.size(), 0xFFu);
  // The 12 fixed bytes, with the method id at offset 4, then a one-byte varint; whatever is
  // appended starts at the length prefix.
  const std::string head = test::le32(1) + test::le32(54) + test::le32(0) + test::varint(0);
  const std::string sixteen = test::encode_update_arena({}) + test::ProtoWriter().bytes_field(9, std::string(12, 'p')).bytes();
  ASSERT_EQ(sixteen.size(), 16u);

  // 10 00 is 16 in little-endian order, matching the message size asserted above, and the third
  // byte is the required zero.
  auto long_form = decode(8, head + "\xFF\x10\x00\x00"s + sixteen);
  ASSERT_NE(method(long_form), nullptr);
  ASSERT_TRUE(method(long_form)->roster);
  EXPECT_TRUE(method(long_form)->roster->players);

  // First a non-zero third byte, then only two of the three bytes that must follow 0xFF.
  EXPECT_FALSE(decode(8, head + "\xFF\x10\x00\x01"s + sixteen));
  EXPECT_FALSE(decode(8, head + "\xFF\x10\x00"s));
  EXPECT_FALSE(decode(8, head));  // no prefix at all

  // A message longer than what is left: no roster, and no error.
  auto longer = decode(8, head + std::string(1, static_cast<char>(message.size() + 1)) + message);
  ASSERT_NE(method(longer), nullptr);
  EXPECT_FALSE(method(longer)->roster);
  // Bytes after the message are ignored.
  auto trailing = decode(8, test::entity_method_payload(54, message) + "junk");
  ASSERT_NE(method(trailing), nullptr);
  EXPECT_TRUE(method(trailing)->roster);
}

TEST(PayloadDecoder, ArenaUpdateVarint) {
  const std::string fixed = test::le32(1) + test::le32(54) + test::le32(0);
  const std::string msg = "\x00"s;  // prefix: empty message
  struct Case {
    const char* what;
    std::string payload;
    bool ok;
  };
  // Nine 0xFF bytes supply 63 bits, so the tenth may add only bit 63: 01 fits and 02 does not. In
  // the eleven-byte case the tenth byte, 0x80, is already refused. The bad message is two bytes
  // long and starts with tag 0, which Protocol Buffers does not allow.
  const Case cases[] = {
      {"payload of 11 bytes", fixed.substr(0, 11), false},
      {"empty varint", fixed, false},
      {"varint cut short", fixed + "\x80", false},
      {"ten-byte varint", fixed + std::string(9, '\xff') + "\x01" + msg, true},
      {"ten-byte varint past 64 bits", fixed + std::string(9, '\xff') + "\x02" + msg, false},
      {"eleven-byte varint", fixed + std::string(10, '\x80') + "\x00"s + msg, false},
      {"bad message", fixed + "\x00\x02\x00\x01"s, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(decode(8, c.payload).ok(), c.ok);
  }
}

TEST(PayloadDecoder, BasePlayerCreate) {
  test::BasePlayerCreateArgsContent content;
  content.accounts = {{5, 6}};
  const std::string pickle = test::pickle_base_player_create_args(content);
  // The decoder cuts the pickle out by its length prefix, so the tail does not reach the pickle
  // reader, which would reject bytes after STOP.
  auto r = decode(0, test::base_player_create_payload("Ник", pickle, 0x1122334455667788ULL, 99, true) + "tail");
  ASSERT_TRUE(r) << r.error();
  const auto* p = std::get_if<BasePlayerCreatePayload>(&r.value());
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->author_nickname, "Ник");
  EXPECT_EQ(p->value64, 0x1122334455667788ULL);
  EXPECT_EQ(p->value32, 99u);
  EXPECT_EQ(p->args.account_database_ids, (std::vector<std::uint64_t>{5, 6}));

  const std::string good = test::base_player_create_payload("Nick", pickle);
  struct Case {
    const char* what;
    std::string payload;
  };
  // The nickname length sits at offset 10. Cutting at 11 + 4 + 12 keeps both values but no length
  // prefix. C0 AF is an overlong form that UTF-8 forbids. The last pickle is valid but holds the
  // integer 5. Literals such as "\x05" "abc" are split because the hex escape would otherwise
  // swallow the letters after it.
  const Case cases[] = {
      {"10 bytes", std::string(10, '\0')},
      {"nickname past the end", std::string(10, '\0') + "\x05" "abc"},
      {"nickname not UTF-8", test::base_player_create_payload("\xc0\xaf", pickle)},
      {"values cut short", good.substr(0, 11 + 4 + 12)},
      {"pickle cut short", good.substr(0, good.size() - 1)},
      {"long prefix with non-zero third byte",
       std::string(10, '\0') + "\x01" "N" + std::string(12, '\0') + "\xFF\x01\x00\x01" "N"s},
      {"pickle that is not the arguments", test::base_player_create_payload("Nick", "K\x05.")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(decode(0, c.payload));
  }
}

// A failure after the nickname keeps the nickname and marks the arguments; one before
// it leaves nothing to keep.
TEST(PayloadDecoder, BasePlayerCreateFailureKeepsTheNickname) {
  test::PickleWriter bad_ids;
  bad_ids.empty_dict().mark().text("accountDatabaseIds").empty_list().mark();
  // appends closes the inner MARK of the list and setitems the outer one of the dict, so the order
  // matters.
  bad_ids.integer(5).text("six").integer(7).appends().setitems();
  const std::string good_pickle = test::pickle_base_player_create_args({});
  struct Case {
    const char* what;
    std::string payload;
    bool nickname_kept;
    std::optional<std::vector<std::uint64_t>> ids;
  };
  // With a four-letter nickname the values begin at offset 15 and the length prefix at 27. Cutting
  // at 20 therefore ends inside the values, and cutting at 30 comes after the prefix has begun.
  const Case cases[] = {
      {"an account id that is text", test::base_player_create_payload("Nick", bad_ids.finish()),
       true, std::vector<std::uint64_t>{5, 7}},
      {"pickle cut short", test::base_player_create_payload("Nick", good_pickle).substr(0, 30), true,
       std::nullopt},
      {"values cut short", test::base_player_create_payload("Nick", good_pickle).substr(0, 20), true,
       std::nullopt},
      {"nickname not UTF-8", test::base_player_create_payload("\xc0\xaf", good_pickle), false,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case, since the decoder fills it in place and does not clear what an
    // earlier call left.
    BasePlayerCreatePayload out;
    const auto error =
        decode_base_player_create(std::as_bytes(std::span<const char>(c.payload.data(), c.payload.size())), out);
    ASSERT_TRUE(error);
    EXPECT_EQ(out.arguments_problem.has_value(), c.nickname_kept);
    if (c.nickname_kept) {
      EXPECT_EQ(out.arguments_problem, error);
      EXPECT_EQ(out.author_nickname, "Nick");
    }
    // The bad id costs only itself: 5 and 7 around it survive although the call reports an error.
    EXPECT_EQ(out.args.account_database_ids, c.ids);
  }
}

TEST(PayloadDecoder, OtherTypesAreNotExamined) {
  // Neighbours of the two decoded types and the largest value. One byte would be too short for
  // type 0 or 8, so success shows that the length was not checked.
  for (std::uint32_t type : {1u, 7u, 9u, 0xFFFFFFFFu}) {
    auto r = decode(type, "\xff");
    ASSERT_TRUE(r);
    EXPECT_TRUE(std::holds_alternative<UnknownPayload>(r.value()));
  }
}

}  // namespace
}  // namespace quillfen::recording::packet
