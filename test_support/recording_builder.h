// Writes recording streams, their packets, pickles and ZIP archives byte by byte, so
// that tests can build exactly the input they mean, including malformed ones.
//
// Everything is a std::string of bytes. Typical use:
//
//   RecordingBuilder rec;
//   rec.header("game version text")
//      .base_player_create("Author", pickle_base_player_create_args(args))
//      .arena_update({player_a, player_b})
//      .packet(/*type=*/31, "\x01\x02");
//   write_file(dir / "data.wotreplay", rec.bytes());
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/src/recording/packet/update_arena.h"

namespace quillfen::test {

using recording::packet::GunMarks;
using recording::packet::Player;

// ---- little-endian pieces
std::string le16(std::uint16_t v);
std::string le32(std::uint32_t v);
std::string le64(std::uint64_t v);
std::string varint(std::uint64_t v);

// The stream's length prefix: one byte below 0xFF, else 0xFF, the 16-bit length and
// a zero byte. `force_long` writes the long form even for small lengths.
std::string length_prefix(std::size_t length, bool force_long = false);

// ---- Protocol Buffers, for hand-made messages (including wrong ones)
class ProtoWriter {
 public:
  ProtoWriter& varint_field(std::uint32_t field, std::uint64_t value);
  ProtoWriter& bytes_field(std::uint32_t field, std::string_view value);
  ProtoWriter& fixed32_field(std::uint32_t field, std::uint32_t value);
  ProtoWriter& raw(std::string_view bytes);
  const std::string& bytes() const { return out_; }

 private:
  std::string out_;
};

// A Player as the game writes it: every present field, in field-number order.
std::string encode_player(const Player& player);
// UpdateArena { players: Players { players: [...] } }.
std::string encode_update_arena(const std::vector<Player>& players);

// ---- pickles
// A small pickle writer in CPython's protocol-2 style (binary opcodes).
class PickleWriter {
 public:
  explicit PickleWriter(int protocol = 2);
  PickleWriter& none();
  PickleWriter& boolean(bool v);
  PickleWriter& integer(std::int64_t v);      // BININT1/BININT2/BININT/LONG1
  PickleWriter& unsigned_integer(std::uint64_t v);
  PickleWriter& text(std::string_view utf8);  // BINUNICODE
  PickleWriter& py2_string(std::string_view bytes);  // SHORT_BINSTRING/BINSTRING
  PickleWriter& mark();
  PickleWriter& empty_dict();
  PickleWriter& setitems();   // pairs since the mark into the dict below it
  PickleWriter& empty_list();
  PickleWriter& appends();    // items since the mark into the list below it
  PickleWriter& tuple();      // items since the mark
  PickleWriter& pair();       // TUPLE2: the two items on top
  PickleWriter& floating(double v);  // BINFLOAT
  // An integer as Python 2 writes its plain int: BININT1/BININT2/BININT, and INT
  // text beyond 32 bits.
  PickleWriter& py2_integer(std::int64_t v);
  PickleWriter& memoize();    // BINPUT/LONG_BINPUT with the next memo index
  PickleWriter& raw(std::string_view bytes);
  std::string finish();       // appends STOP

 private:
  std::string out_;
  std::uint32_t memo_ = 0;
};

struct BasePlayerCreateArgsContent {
  std::optional<std::vector<std::pair<std::uint64_t, std::uint8_t>>> categories;
  std::optional<std::vector<std::uint64_t>> accounts;
};

enum class ArgsForm {
  dict_text_keys,   // {"playersBattleCategoriesIds": ..., ...} with str keys
  dict_byte_keys,   // the same with Python 2 byte-string keys
  tuple,            // the ten members in order
};

// The pickled BasePlayerCreate arguments with every member present; the eight
// members the export does not read hold plausible values.
std::string pickle_base_player_create_args(const BasePlayerCreateArgsContent& content,
                                           ArgsForm form = ArgsForm::dict_text_keys);

// A battle category as the game writes it: an integer, or a pair such as
// (13, 544600225).
struct GameCategory {
  std::uint64_t account_id = 0;
  std::int64_t first = 0;
  std::optional<std::int64_t> second;  // set: the pair (first, second)
};

// The arguments in the shapes the game's Python 2 server writes (as
// library/src/recording/packet/testdata/make_pickles.py does with CPython's check):
// a protocol-2 dict keyed by byte strings, every string and container memoised, 2-tuples
// as TUPLE2, floats in avgMmr, playerWaitTimes and a plain-dict turboBattlesStats.
struct GameArgsContent {
  std::vector<GameCategory> categories;
  // Empty: the key is missing, as in 2022 battles.
  std::optional<std::vector<std::uint64_t>> accounts;
  // A training room's eight members (allyDamageEnabled and switchBattleTeams among
  // them) instead of a battle's ten.
  bool training_room = false;
};

std::string pickle_game_args(const GameArgsContent& content);

// The 4.x vehicle list as the game pickles it: a memoised list of one 16-member tuple
// per player (vehicle id, descriptor, nickname, team, alive, a flag, account id, clan
// tag, clan id and seven more), strings as Python 2 byte strings. A player's
// serialized_veh_data is its descriptor; a missing clan tag is written empty.
std::string pickle_vehicle_list(const std::vector<Player>& players);

// ---- packets and streams
// Type-0 payload: 10 filler bytes, nickname, 64-bit and 32-bit values, prefixed pickle.
std::string base_player_create_payload(std::string_view nickname, std::string_view pickle,
                                       std::uint64_t value64 = 0, std::uint32_t value32 = 0,
                                       bool force_long_prefix = false);

// Six bytes that the game writes after the pickle, inside the type-0 payload.
inline constexpr std::string_view kGameBytesAfterPickle{"\x01\x00\x00\x00\x2a\x00", 6};

// Type-8 payload: entity id, method id, 4 filler bytes, varint, prefixed message.
std::string entity_method_payload(std::uint32_t method_id, std::string_view message,
                                  std::uint64_t varint_value = 0, bool force_long_prefix = false);

class RecordingBuilder {
 public:
  // Magic, 8 filler bytes, the first text, the header text and the filler byte.
  RecordingBuilder& header(std::string_view header_text = "{}", std::string_view first_text = "");
  // The header of game versions up to 6.x: its length (after the first 12 bytes)
  // at offset 8, and no filler byte after the header text.
  RecordingBuilder& old_header(std::string_view header_text, std::string_view first_text = "");
  RecordingBuilder& packet(std::uint32_t type, std::string_view payload, std::uint32_t word = 0);
  RecordingBuilder& base_player_create(std::string_view nickname, std::string_view pickle);
  // A type-0 packet as the game writes it: the pickle followed by kGameBytesAfterPickle.
  RecordingBuilder& game_base_player_create(std::string_view nickname, std::string_view pickle);
  RecordingBuilder& arena_update(const std::vector<Player>& players, std::uint32_t method_id = 54);
  // The 4.x roster: method 43, arena-update kind 1, pickle_vehicle_list(players).
  RecordingBuilder& vehicle_list(const std::vector<Player>& players);
  RecordingBuilder& raw(std::string_view bytes);
  const std::string& bytes() const { return out_; }
  std::size_t size() const { return out_.size(); }

 private:
  std::string out_;
};

// ---- ZIP archives
enum class ZipMethod { stored, deflated };

struct ZipEntry {
  ZipEntry(std::string entry_name, std::string entry_data, ZipMethod how = ZipMethod::deflated)
      : name(std::move(entry_name)), data(std::move(entry_data)), method(how) {}

  std::string name;
  std::string data;
  ZipMethod method = ZipMethod::deflated;
  bool encrypted_flag = false;          // sets the encryption bit, data unchanged
  std::optional<std::uint16_t> method_override;  // writes this method id instead
};

struct ZipOptions {
  bool zip64 = false;  // ZIP64 end records and extra fields with the real values
  std::string comment;
};

std::string zip_archive(const std::vector<ZipEntry>& entries, const ZipOptions& options = {});

// Deflate without zlib framing, as ZIP stores it.
std::string raw_deflate(std::string_view data);

}  // namespace quillfen::test
