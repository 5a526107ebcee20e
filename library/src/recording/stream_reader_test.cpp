/*
 * Checks that the strict and the lenient reader agree on sound recordings and differ on damaged
 * ones as their contracts say. Recordings are built in memory as strings; strict() wraps one in a
 * byte source, lenient() passes the whole contents as a span, and both return a DecodedStream in a
 * Result. Tests look at the packet list, then go from a packet to its decoded login or roster
 * through the stream's lookup methods. The long-recording test sends the same bytes through files
 * and a source of unknown size, with summary() turning each stream into text to compare.
 */
#include "library/src/recording/stream_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

namespace quillfen::recording {
namespace {

using test::RecordingBuilder;

// Only a view: the string must outlive the use of the span.
std::span<const std::byte> bytes_of(const std::string& s) {
  return std::as_bytes(std::span<const char>(s.data(), s.size()));
}

Result<DecodedStream> strict(const std::string& s) {
  MemoryByteSource source(bytes_of(s));
  return read_recording_strict(source);
}

Result<DecodedStream> lenient(const std::string& s) { return read_recording_lenient(bytes_of(s)); }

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
  // 5000000000 is above 4294967295, the largest 32-bit value, so the account ids must survive as
  // 64-bit numbers.
  args.accounts = {{1001, 1002, 5000000000ULL}};
  RecordingBuilder rec;
  // The tests address these packets by index: 0 is an opaque type 31, 1 the login, 2 the roster
  // and 3 a method that is not an arena update. The header's first argument is the text the
  // readers return; the second is the text before it, which they skip.
  rec.header("{\"version\":\"11.0\"}", "first")
      .packet(31, "\x01\x02\x03", 7)
      .base_player_create("Author_1", test::pickle_base_player_create_args(args))
      .arena_update({make_player(1001, "Author_1", 1), make_player(1002, "Other", 2)})
      .packet(8, test::entity_method_payload(12, "anything"));
  return rec.bytes();
}

TEST(StreamReaders, BothReadACompleteRecording) {
  const std::string rec = sample_recording();
  for (bool use_strict : {true, false}) {
    SCOPED_TRACE(use_strict ? "strict" : "lenient");
    auto result = use_strict ? strict(rec) : lenient(rec);
    ASSERT_TRUE(result) << result.error();
    const DecodedStream& s = result.value();
    EXPECT_EQ(s.reader, use_strict ? ReaderKind::strict : ReaderKind::lenient);
    EXPECT_EQ(s.header_text, "{\"version\":\"11.0\"}");
    ASSERT_EQ(s.packets.size(), 4u);

    EXPECT_EQ(s.packets[0].type, 31u);
    EXPECT_EQ(s.packets[0].word, 7u);
    EXPECT_EQ(s.packets[0].payload, PayloadKind::unknown);
    // The lookups must give null for a packet of another kind, so that a caller can try them on a
    // packet without checking its kind first.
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

    if (use_strict) {
      const auto raw = s.raw_payload(s.packets[0]);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(raw.data()), raw.size()), "\x01\x02\x03");
    }
  }
}

TEST(StreamReaders, CutOffStreams) {
  RecordingBuilder head;
  head.header("h");
  RecordingBuilder two = head;
  two.packet(31, "abcd").packet(32, "efgh");
  const std::string full = two.bytes();
  // head was copied before packets were added, so its size is still the header's alone. The 12
  // bytes of a packet header and the 4 of "abcd" lead to the second packet.
  const std::size_t second = head.size() + 12 + 4;  // start of the second packet

  struct Case {
    const char* what;
    std::size_t length;
    bool strict_ok;
    std::size_t packets;  // read by the lenient reader (and the strict one when it succeeds)
  };
  // The second packet spans 16 bytes. Two bytes in, its length word is incomplete, which the
  // strict reader takes as a normal end. Six bytes in, the length is known but the type word is
  // cut, so the strict reader fails, as it does when one payload byte is missing. The lenient
  // reader drops the cut packet and keeps the first in all three cases.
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
  // Covers the 4 skipped bytes and a header length of zero, which selects the long header with its
  // extra byte.
  const std::string pad(8, '\0');
  struct Case {
    const char* what;
    std::string bytes;
    bool strict_ok;
    const char* lenient_error;  // nullptr: the lenient reader succeeds
  };
  // Four bytes settle the magic, so the "PK" case reports the magic although the data is far too
  // short; three bytes cannot, so they report the length. The smallest long header is 12 + 1 + 1 +
  // 1 = 15 bytes; the old one states 2, equal to 2 + 0 + 0, and ends after 14. In the last case C3
  // opens a two-byte UTF-8 sequence that 28 cannot continue, which only the strict reader refuses.
  // Literals such as "\x05" "abc" are split because a, b and c would otherwise count as hex
  // digits.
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
      {"old header, no byte after its text", magic + test::le32(0) + test::le32(2) + std::string(2, '\0'),
       true, nullptr},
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

// Versions up to 6.x state their header's length and end it right after the text,
// and send the roster under method 46; later versions use 47 and up.
TEST(StreamReaders, OldVersionsHaveAShortHeaderAndOtherRosterMethodIds) {
  const std::vector<test::Player> players{make_player(1001, "Author_1", 1),
                                          make_player(1002, "Other", 2)};
  struct Case {
    const char* version;
    bool old;
    std::uint32_t roster_method;
  };
  for (const Case& c : {Case{"6.8.0", true, 46}, Case{"10.4.5_apple", false, 47}}) {
    SCOPED_TRACE(c.version);
    RecordingBuilder rec;
    // With this text and "6.8.0", the length word that marks the short header is 2 + 32 + 5 = 39.
    const std::string first_text(32, 'F');
    if (c.old) {
      rec.old_header(c.version, first_text);
    } else {
      rec.header(c.version, first_text);
    }
    // The same roster goes in under both ids, and the version decides which one is decoded. The
    // other stays in the list as a packet without an arena update, hence three packets and one
    // update below.
    rec.packet(35, "\x01").arena_update(players, 46).arena_update(players, 47);
    for (bool use_strict : {true, false}) {
      SCOPED_TRACE(use_strict ? "strict" : "lenient");
      auto result = use_strict ? strict(rec.bytes()) : lenient(rec.bytes());
      ASSERT_TRUE(result) << result.error();
      EXPECT_EQ(result->header_text, c.version);
      ASSERT_EQ(result->packets.size(), 3u);
      // Taking the wrong header form would start the packets one byte off, and this type would not
      // read as 35.
      EXPECT_EQ(result->packets[0].type, 35u);
      ASSERT_EQ(result->arena_updates.size(), 1u);
      EXPECT_EQ(result->arena_updates[0].method_id, c.roster_method);
      EXPECT_EQ(result->arena_updates[0].roster->players, players);
    }
  }
}

// 4.x sends every arena update under method 43 as a pickle; only the vehicle list
// (kind 1) is the roster, and the other kinds are never decoded.
TEST(StreamReaders, Version4ReadsItsRosterFromThePickledVehicleList) {
  std::vector<test::Player> players{make_player(1001, "Author_1", 1), make_player(1002, "Other", 2)};
  // The ids differ per player, 17157601 and 17157602, so a lost or swapped one shows in the
  // comparison below.
  for (auto& p : players) p.vehicle_id = 17156600 + p.account_id;
  const std::string not_a_pickle = "\x01\x02 anything";
  RecordingBuilder rec;
  // Kind 4 carries bytes that are no pickle, so trying to decode it would fail the strict reader.
  // The last packet uses method 47, which version 4 does not treat as an arena update, so just two
  // updates are expected.
  rec.old_header("4.10.0", std::string(32, 'F'))
      .packet(8, test::entity_method_payload(43, not_a_pickle, 4))
      .vehicle_list(players)
      .arena_update(players, 47);
  for (bool use_strict : {true, false}) {
    SCOPED_TRACE(use_strict ? "strict" : "lenient");
    auto result = use_strict ? strict(rec.bytes()) : lenient(rec.bytes());
    ASSERT_TRUE(result) << result.error();
    ASSERT_EQ(result->arena_updates.size(), 2u);
    EXPECT_EQ(result->arena_updates[0].varint, 4u);
    EXPECT_FALSE(result->arena_updates[0].roster);
    ASSERT_TRUE(result->arena_updates[1].roster);
    EXPECT_EQ(result->arena_updates[1].roster->players, players);
  }

  // A vehicle list that does not decode fails the strict reader; the lenient one
  // keeps it as an unknown packet and reads on.
  RecordingBuilder broken;
  broken.old_header("4.10.0").packet(8, test::entity_method_payload(43, not_a_pickle, 1))
      .vehicle_list(players);
  EXPECT_FALSE(strict(broken.bytes()));
  auto l = lenient(broken.bytes());
  ASSERT_TRUE(l) << l.error();
  EXPECT_EQ(l->packets[0].payload, PayloadKind::unknown);
  // The good vehicle list is packet 1 but arena update 0, since the broken packet adds no update.
  ASSERT_EQ(l->arena_updates.size(), 1u);
  EXPECT_EQ(l->arena_updates[0].roster->players, players);
}

// One bad payload fails the strict reader; the lenient reader keeps the packet as an
// unknown packet of its type and carries on with the next one.
TEST(StreamReaders, UndecodablePayloadCostsOnlyThatPacket) {
  using namespace std::string_literals;
  struct Case {
    std::uint32_t type;
    std::string payload;
  };
  // The s suffix keeps the bytes after the zero; as a plain C string the literal would end there.
  // In the second case the bad bytes are the nickname itself, so the lenient reader has no author
  // to keep and the login becomes an unknown packet.
  const Case cases[] = {
      {8, test::le32(1) + test::le32(54) + test::le32(0) + test::varint(0) +
              "\xFF\x10\x00\x01"s + test::encode_update_arena({}) +
              test::ProtoWriter().bytes_field(9, std::string(12, 'p')).bytes()},
      {0, test::base_player_create_payload("\xC3\x28", test::pickle_base_player_create_args({}))},
  };
  for (const Case& c : cases) {
    const std::uint32_t type = c.type;
    RecordingBuilder rec;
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

// Arguments that do not decode cost the strict reader the recording and say where;
// the lenient reader keeps the author and the ids it could read.
TEST(StreamReaders, LoginWithBadArgumentsKeepsTheAuthorOnTheLenientPath) {
  test::PickleWriter w;
  // The inner mark is closed by appends(), the outer one by setitems() further down. The bad entry
  // comes first, so finding 1001 and 1002 afterwards shows that it does not cost the entries
  // behind it.
  w.empty_dict().mark();
  w.text("playersBattleCategoriesIds").empty_list();  // not a dict
  w.text("accountDatabaseIds").empty_list().mark().integer(1001).integer(1002).appends();
  RecordingBuilder rec;
  // Two packets go in front so that the login is number 2, counted from 0, which the strict error
  // must name.
  rec.header().packet(31, "x").packet(31, "y").base_player_create("Author_1", w.setitems().finish());
  rec.arena_update({make_player(1001, "Author_1", 1)});

  auto s = strict(rec.bytes());
  ASSERT_FALSE(s);
  EXPECT_EQ(s.error(),
            "packet 2 (type 0): BasePlayerCreate arguments: playersBattleCategoriesIds is not a dict");

  auto l = lenient(rec.bytes());
  ASSERT_TRUE(l) << l.error();
  ASSERT_EQ(l->packets.size(), 4u);
  const auto* login = l->base_player_create(l->packets[2]);
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->author_nickname, "Author_1");
  EXPECT_EQ(login->args.account_database_ids, (std::vector<std::uint64_t>{1001, 1002}));
  EXPECT_FALSE(login->args.players_battle_categories_ids);
  // The same reason as in the strict error, without the packet number and type in front.
  EXPECT_EQ(login->arguments_problem, "BasePlayerCreate arguments: playersBattleCategoriesIds is not a dict");
}

// The login packet as the game writes it reads strictly: pairs, floats, byte-string
// keys and six bytes after the pickle.
TEST(StreamReaders, ReadTheLoginPacketTheGameWrites) {
  test::GameArgsContent args;
  args.categories = {{1001, 13, 544600225}, {1002, 0, 1}};
  args.accounts = {{1001, 1002}};
  RecordingBuilder rec;
  rec.header().game_base_player_create("Author_1", test::pickle_game_args(args));
  for (bool use_strict : {true, false}) {
    auto s = use_strict ? strict(rec.bytes()) : lenient(rec.bytes());
    ASSERT_TRUE(s) << s.error();
    ASSERT_EQ(s->logins.size(), 1u);
    EXPECT_EQ(s->logins[0].author_nickname, "Author_1");
    // Checked on the lenient side too, where a login with partly read arguments would also count
    // as a success.
    EXPECT_FALSE(s->logins[0].arguments_problem);
    EXPECT_EQ(s->logins[0].args.account_database_ids, args.accounts);
  }
}

TEST(StreamReaders, HugeDeclaredLengthFailsCleanly) {
  RecordingBuilder rec;
  // Declares 4294967295 payload bytes and delivers four. The 12-byte packet header is complete, so
  // the strict reader must see a cut packet here and not the end of the list.
  rec.header().raw(test::le32(0xFFFFFFFF) + test::le32(31) + test::le32(0) + "tiny");
  EXPECT_FALSE(strict(rec.bytes()));
  auto l = lenient(rec.bytes());
  ASSERT_TRUE(l);
  EXPECT_TRUE(l->packets.empty());
}

// A source that does not know its size, like an archive member being inflated.
class UnsizedSource final : public ByteSource {
 public:
  explicit UnsizedSource(std::span<const std::byte> bytes) : inner_(bytes) {}
  // Only read is overridden, so ByteSource's own defaults answer for the rest and the inner
  // source's size is not passed on.
  std::size_t read(std::span<std::byte> dst) override { return inner_.read(dst); }

 private:
  MemoryByteSource inner_;
};

// What a reader kept, packet by packet, for comparing two routes to the same result.
std::string summary(const DecodedStream& s) {
  std::string out = s.header_text.value_or("-") + "\n";
  for (const Packet& p : s.packets) {
    out += std::to_string(p.type) + "/" + std::to_string(p.word) + "/" +
           std::to_string(static_cast<int>(p.payload)) + "/" + std::to_string(p.method_id);
    if (const auto* login = s.base_player_create(p)) out += " login " + login->author_nickname;
    if (const auto* arena = s.arena_update(p)) {
      // A missing varint shows as 99, to tell it from the 0 that a roster built here carries.
      out += " arena " + std::to_string(arena->varint.value_or(99));
      if (arena->roster && arena->roster->players) {
        for (const auto& player : *arena->roster->players) out += " " + player.nickname;
      }
    }
    if (s.reader == ReaderKind::strict) out += " raw " + std::to_string(s.raw_payload(p).size());
    out += "\n";
  }
  return out;
}

// Recordings longer than the readers' read size, with packets across every kind of
// boundary (one payload longer than a whole read), read from files, from memory and
// from a source of unknown size: every route gives the in-memory readers' result.
TEST(StreamReaders, LongRecordingsReadTheSameByEveryRoute) {
  RecordingBuilder rec;
  rec.header("{\"version\":\"11.0\"}", "first")
      .base_player_create("Author_1", test::pickle_base_player_create_args({}));
  // Runs to 1 MiB, four times kStreamChunk. The payload sizes repeat with periods of 200 and 41,
  // so chunk ends fall at varying places within packets. Methods 10 to 39 are not arena updates;
  // the rosters come at i = 0, 97, 194 and so on.
  for (std::uint32_t i = 0; rec.size() < (1u << 20); ++i) {
    if (i % 97 == 0) rec.arena_update({make_player(i, "P" + std::to_string(i), 1)});
    rec.packet(8, test::entity_method_payload(10 + i % 30, std::string(i % 200, 'm')), i);
    rec.packet(10, std::string(24 + i % 41, 'p'));
    // Longer than kStreamChunk, which is 262144 bytes, so this payload cannot arrive in one chunk.
    if (i == 500) rec.packet(1, std::string(300000, 'b'));
  }
  // Start of the final packet; two bytes further on is inside its length word.
  const std::size_t last = rec.size();
  rec.packet(31, std::string(60, 't'));
  const std::string full = rec.bytes();
  test::TempDir dir;
  // Whole, cut inside a length word, cut inside a payload.
  for (const std::size_t length : {full.size(), last + 2, full.size() - 5}) {
    SCOPED_TRACE(length);
    const std::string cut = full.substr(0, length);
    test::write_file(dir / "data.wotreplay", cut);

    auto expected_lenient = lenient(cut);
    ASSERT_TRUE(expected_lenient) << expected_lenient.error();
    // Keeps the comparisons below from passing on a list that ended early.
    EXPECT_GT(expected_lenient->packets.size(), 5000u);
    auto from_file = read_recording_lenient(dir / "data.wotreplay");
    ASSERT_TRUE(from_file) << from_file.error();
    EXPECT_EQ(summary(from_file.value()), summary(expected_lenient.value()));

    auto expected_strict = strict(cut);
    // Only the cut inside the payload fails the strict reader; a cut length word is a normal end.
    EXPECT_EQ(expected_strict.ok(), length != full.size() - 5);
    UnsizedSource unsized(bytes_of(cut));
    for (auto other : {read_recording_strict(dir / "data.wotreplay"), read_recording_strict(unsized)}) {
      ASSERT_EQ(other.ok(), expected_strict.ok());
      if (other) {
        EXPECT_EQ(summary(other.value()), summary(expected_strict.value()));
      }
    }
  }
}

TEST(StreamReaders, ReadFromFiles) {
  test::TempDir dir;
  const std::string rec = sample_recording();
  test::write_file(dir / "data.wotreplay", rec);

  auto s = read_recording_strict(dir / "data.wotreplay");
  ASSERT_TRUE(s) << s.error();
  EXPECT_EQ(s->packets.size(), 4u);
  EXPECT_FALSE(read_recording_strict(dir / "missing.wotreplay"));

  auto l = read_recording_lenient(dir / "data.wotreplay");
  ASSERT_TRUE(l) << l.error();
  EXPECT_EQ(l->packets.size(), 4u);

  auto whole = read_whole_file(dir / "data.wotreplay");
  ASSERT_TRUE(whole) << whole.error();
  EXPECT_EQ(whole->size(), rec.size());
  auto missing = read_whole_file(dir / "missing.wotreplay");
  ASSERT_FALSE(missing);
  EXPECT_FALSE(missing.error().empty());
  auto missing_stream = read_recording_lenient(dir / "missing.wotreplay");
  ASSERT_FALSE(missing_stream);
  // Both ways of opening a missing file must report the same system text, as the lenient reader
  // over a path promises.
  EXPECT_EQ(missing_stream.error(), missing.error());

  // Header failures keep their texts when read from a file, however short it is.
  test::write_file(dir / "short.wotreplay", test::le32(kRecordingMagic) + std::string(9, '\0'));
  // The file has 4 + 9 = 13 bytes: n1 is there and zero, but n2 is missing.
  auto short_file = read_recording_lenient(dir / "short.wotreplay");
  ASSERT_FALSE(short_file);
  EXPECT_EQ(short_file.error(), "failed to fill whole buffer");
  // At 604 bytes the file is longer than kLongestStreamHeader, 15 + 255 + 255 = 525, so the magic
  // must be refused when there is data enough for the longest header.
  test::write_file(dir / "zip.wotreplay", "PK\x03\x04" + std::string(600, '\0'));
  auto zip_file = read_recording_lenient(dir / "zip.wotreplay");
  ASSERT_FALSE(zip_file);
  EXPECT_EQ(zip_file.error(), "invalid magic in data.wotreplay");
}

}  // namespace
}  // namespace quillfen::recording
