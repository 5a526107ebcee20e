/*
 * Tests the strict and lenient readers against the same byte strings, so that each rule they share
 * and each point where they part shows up side by side. RecordingBuilder and the test encoders
 * make a recording in memory, the small wrappers below hand it to a reader, and the tests inspect
 * the resulting DecodedStream or error. The damaged inputs are cut, hand-assembled or given one
 * bad payload, each aimed at one check in the readers. Only the last test goes through the file
 * system.
 */
#include "library/src/models/data/stream_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

namespace quillfen::data {
namespace {

using test::RecordingBuilder;

// The result is a view, not a copy, so `s` must outlive every use of it. Taking the length from
// size() keeps zero bytes inside the recording.
std::span<const std::byte> bytes_of(const std::string& s) {
  return std::as_bytes(std::span<const char>(s.data(), s.size()));
}

// The source is gone when this returns, yet the stream stays usable: the strict reader collects
// the bytes into the stream's own raw_bytes.
Result<DecodedStream> strict(const std::string& s) {
  MemoryByteSource source(bytes_of(s));
  return read_recording_strict(source);
}

Result<DecodedStream> lenient(const std::string& s) { return read_recording_lenient(bytes_of(s)); }

// Used both to build a roster and to state what is expected back, so one == can compare whole
// players, the fields not set here included.
test::Player make_player(std::uint32_t account, std::string nick, std::uint32_t team) {
  test::Player p;
  p.account_id = account;
  p.nickname = std::move(nick);
  p.team_number = team;
  p.serialized_veh_data = std::vector<std::uint8_t>{0x21, 0x03, 0x99};
  return p;
}

// A small but complete battle start: author packet, roster, and noise around them.
std::string sample_recording() {
  test::BasePlayerCreateArgsContent args;
  args.categories = {{{1001, 0}, {1002, 1}}};
  // The third id is above 4294967295, the largest 32-bit value, so it comes back intact only if
  // ids stay 64 bits wide all the way through.
  args.accounts = {{1001, 1002, 5000000000ULL}};
  RecordingBuilder rec;
  rec.header("{\"version\":\"11.0\"}", "first")
      .packet(31, "\x01\x02\x03", 7)
      .base_player_create("Author_1", test::pickle_base_player_create_args(args))
      .arena_update({make_player(1001, "Author_1", 1), make_player(1002, "Other", 2)})
      .packet(8, test::entity_method_payload(12, "anything"));
  return rec.bytes();
}

TEST(StreamReaders, BothReadACompleteRecording) {
  const std::string rec = sample_recording();
  // One set of expectations serves both readers; they differ only in the reader kind, the header
  // text, which the lenient reader leaves unset, and the raw payload check at the end.
  for (bool use_strict : {true, false}) {
    SCOPED_TRACE(use_strict ? "strict" : "lenient");
    auto result = use_strict ? strict(rec) : lenient(rec);
    ASSERT_TRUE(result) << result.error();
    const DecodedStream& s = result.value();
    EXPECT_EQ(s.reader, use_strict ? ReaderKind::strict : ReaderKind::lenient);
    EXPECT_EQ(s.header_text, use_strict ? std::optional<std::string>("{\"version\":\"11.0\"}")
                                        : std::nullopt);
    // Has to be an ASSERT: the lines below index packets 0 to 3, and a shorter list would be read
    // out of bounds.
    ASSERT_EQ(s.packets.size(), 4u);

    EXPECT_EQ(s.packets[0].type, 31u);
    EXPECT_EQ(s.packets[0].word, 7u);
    EXPECT_EQ(s.packets[0].payload, PayloadKind::unknown);
    // The typed lookups answer null for a packet of another kind, which is how a caller tells the
    // kinds apart without reading `payload` first.
    EXPECT_EQ(s.arena_update(s.packets[0]), nullptr);
    EXPECT_EQ(s.base_player_create(s.packets[0]), nullptr);

    EXPECT_EQ(s.packets[1].payload, PayloadKind::base_player_create);
    EXPECT_EQ(s.arena_update(s.packets[1]), nullptr);
    const auto* create = s.base_player_create(s.packets[1]);
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->author_nickname, "Author_1");
    EXPECT_EQ(create->args.account_database_ids,
              (std::vector<std::uint64_t>{1001, 1002, 5000000000ULL}));
    ASSERT_TRUE(create->args.players_battle_categories_ids);
    EXPECT_EQ(create->args.players_battle_categories_ids->size(), 2u);

    EXPECT_EQ(s.packets[2].payload, PayloadKind::entity_method);
    EXPECT_EQ(s.packets[2].method_id, 54u);
    EXPECT_EQ(s.base_player_create(s.packets[2]), nullptr);
    const auto* arena = s.arena_update(s.packets[2]);
    ASSERT_NE(arena, nullptr);
    EXPECT_EQ(arena->method_id, 54u);
    EXPECT_EQ(arena->varint, 0u);
    ASSERT_TRUE(arena->roster && arena->roster->players);
    ASSERT_EQ(arena->roster->players->size(), 2u);
    EXPECT_EQ((*arena->roster->players)[1], make_player(1002, "Other", 2));

    // Other methods keep only their id.
    EXPECT_EQ(s.packets[3].payload, PayloadKind::entity_method);
    EXPECT_EQ(s.packets[3].method_id, 12u);
    EXPECT_EQ(s.arena_update(s.packets[3]), nullptr);

    // The strict reader records each payload's offset and size within raw_bytes, so even a packet
    // of unknown type can be read back byte for byte.
    if (use_strict) {
      const auto raw = s.raw_payload(s.packets[0]);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.data()), raw.size()), "\x01\x02\x03");
    }
  }
}

TEST(StreamReaders, CutOffStreams) {
  RecordingBuilder head;
  head.header("h");
  // Copied before packets are added, so that head.size() remains the length of the header alone.
  RecordingBuilder two = head;
  two.packet(31, "abcd").packet(32, "efgh");
  const std::string full = two.bytes();
  // Skips the first packet's 12 bytes of length, type and word and its 4 payload bytes "abcd". The
  // second packet is also 16 bytes long, so cutting at second + 2 leaves half a length word, a
  // normal end, while second + 6 leaves a whole length word but not the 12 bytes the strict reader
  // then demands.
  const std::size_t second = head.size() + 12 + 4;  // start of the second packet

  struct Case {
    const char* what;
    std::size_t length;
    bool strict_ok;
    std::size_t packets;  // read by the lenient reader (and the strict one when it succeeds)
  };
  const Case cases[] = {
      {"ends exactly after a packet", full.size(), true, 2},
      {"ends after the first packet", second, true, 1},
      {"ends inside a length word", second + 2, true, 1},
      {"ends inside a packet header", second + 6, false, 1},
      {"ends inside a payload", full.size() - 1, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string cut = full.substr(0, c.length);
    auto s = strict(cut);
    EXPECT_EQ(s.ok(), c.strict_ok);
    // A strict failure carries no packet list, so the count can be compared only on success.
    if (s) {
      EXPECT_EQ(s->packets.size(), c.packets);
    }
    auto l = lenient(cut);
    ASSERT_TRUE(l) << l.error();
    EXPECT_EQ(l->packets.size(), c.packets);
  }
}

TEST(StreamReaders, HeaderProblems) {
  const std::string magic = test::le32(kRecordingMagic);
  // Built by count because a literal of zero bytes would end at its first one when converted to
  // std::string.
  const std::string pad(8, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    bool strict_ok;
    const char* lenient_error;  // nullptr: the lenient reader succeeds
  };
  // Each row stops at a different length check. With n2 = 4 and only "ab" behind it, 2 bytes
  // remain where 4 + 1 are needed. The four-byte "PK" row shows that the magic is judged before
  // the header's length. The smallest header is 4 + 8 + 3 = 15 bytes, with n1 and n2 both 0.
  // Literals such as "\x05" "abc" are split because a hex escape would otherwise swallow the
  // letters after it.
  const Case cases[] = {
      {"three bytes", magic.substr(0, 3), false, "failed to fill whole buffer"},
      {"wrong magic", "\x78\x56\x34\x13" + pad + std::string(3, '\0'), false,
       "invalid magic in data.wotreplay"},
      {"wrong magic in a short file", "PK\x03\x04", false, "invalid magic in data.wotreplay"},
      {"twelve bytes", magic + pad, false, "failed to fill whole buffer"},
      {"13 bytes with n1 = 0", magic + pad + std::string(1, '\0'), false,
       "failed to fill whole buffer"},
      {"first text cut short", magic + pad + "\x05" "abc", false, "failed to fill whole buffer"},
      {"header text cut short", magic + pad + std::string(1, '\0') + "\x04" "ab", false,
       "failed to fill whole buffer"},
      {"no byte after the header text", magic + pad + std::string(1, '\0') + "\x02" "ab", false,
       "failed to fill whole buffer"},
      {"smallest complete header", magic + pad + std::string(3, '\0'), true, nullptr},
      {"header text not UTF-8", magic + pad + std::string(1, '\0') + "\x02\xC3\x28" + '\0', false,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = strict(c.bytes);
    EXPECT_EQ(s.ok(), c.strict_ok);
    if (s) {
      EXPECT_TRUE(s->packets.empty());
    }
    auto l = lenient(c.bytes);
    if (c.lenient_error == nullptr) {
      ASSERT_TRUE(l) << l.error();
      EXPECT_TRUE(l->packets.empty());
    } else {
      ASSERT_FALSE(l);
      EXPECT_EQ(l.error(), c.lenient_error);
    }
  }
}

// One bad payload fails the strict reader; the lenient reader keeps the packet as an
// unknown packet of its type and carries on with the next one.
TEST(StreamReaders, UndecodablePayloadCostsOnlyThatPacket) {
  using namespace std::string_literals;
  struct Case {
    std::uint32_t type;
    std::string payload;
  };
  // The `s` suffix keeps the bytes from \x00 onwards, which a plain literal would lose. In the
  // type-0 row the nickname is C3 28, which is not UTF-8: with no nickname read, the packet
  // becomes unknown instead of being kept with an arguments_problem.
  const Case cases[] = {
      {8, test::le32(1) + test::le32(54) + test::le32(0) + test::varint(0) +
              "\xFF\x10\x00\x01"s + test::encode_update_arena({}) +
              test::ProtoWriter().bytes_field(9, std::string(12, 'p')).bytes()},
      {0, test::base_player_create_payload("\xC3\x28", test::pickle_base_player_create_args({}))},
  };
  for (const Case& c : cases) {
    const std::uint32_t type = c.type;
    RecordingBuilder rec;
    // The good packet after the bad one proves that the lenient reader finds the next packet by
    // the declared length, whatever became of the payload.
    rec.header().packet(type, c.payload, 5).arena_update({make_player(7, "Seven", 1)});
    EXPECT_FALSE(strict(rec.bytes()));
    auto l = lenient(rec.bytes());
    ASSERT_TRUE(l) << l.error();
    ASSERT_EQ(l->packets.size(), 2u);
    EXPECT_EQ(l->packets[0].type, type);
    EXPECT_EQ(l->packets[0].word, 5u);
    EXPECT_EQ(l->packets[0].payload, PayloadKind::unknown);
    EXPECT_TRUE(l->logins.empty());
    ASSERT_EQ(l->arena_updates.size(), 1u);  // nothing of the bad packet is kept
    ASSERT_NE(l->arena_update(l->packets[1]), nullptr);
    EXPECT_TRUE(l->arena_update(l->packets[1])->roster);
  }
}

// Only 4 payload bytes follow a declared 4294967295. The strict reader compares the length with
// what remains, 4 < 4294967295, and fails; the lenient one drops the packet and succeeds with an
// empty list.
TEST(StreamReaders, HugeDeclaredLengthFailsCleanly) {
  RecordingBuilder rec;
  rec.header().raw(test::le32(0xFFFFFFFF) + test::le32(31) + test::le32(0) + "tiny");
  EXPECT_FALSE(strict(rec.bytes()));
  auto l = lenient(rec.bytes());
  ASSERT_TRUE(l);
  EXPECT_TRUE(l->packets.empty());
}

TEST(StreamReaders, ReadFromFiles) {
  test::TempDir dir;
  const std::string rec = sample_recording();
  test::write_file(dir / "data.wotreplay", rec);

  auto s = read_recording_strict(dir / "data.wotreplay");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->packets.size(), 4u);
  EXPECT_FALSE(read_recording_strict(dir / "missing.wotreplay"));

  auto whole = read_whole_file(dir / "data.wotreplay");
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_EQ(whole->size(), rec.size());
  // The error is checked only for having some text, since its wording comes from the system and
  // differs between platforms.
  auto missing = read_whole_file(dir / "missing.wotreplay");
  ASSERT_FALSE(missing);
  EXPECT_FALSE(missing.error().empty());
}

}  // namespace
}  // namespace quillfen::data
