/*
 * Builds byte strings in layers, each wrapping the one below: little-endian integers and varints
 * feed the protobuf and pickle writers, whose output goes into packet payloads, then into a
 * recording stream, while zip_archive separately packs named data. The writers append to a private
 * string and return themselves, so the order of the calls is the order of the bytes. They hardly
 * check what they are given: a pickle opcode without its mark, or a field out of order, is written
 * as asked. In the pickle functions a container goes first, then its mark, then the items, then
 * the closing opcode.
 */
#include "test_support/recording_builder.h"

#include <zlib.h>

#include <cstring>
#include <limits>
#include <stdexcept>

namespace quillfen::test {

// Low byte first: 0x1234 becomes 34 12. The shifts work on the value, so the result is the same on
// any host byte order.
std::string le16(std::uint16_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
}

std::string le32(std::uint32_t v) {
  std::string s;
  for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
  return s;
}

std::string le64(std::uint64_t v) {
  return le32(static_cast<std::uint32_t>(v)) + le32(static_cast<std::uint32_t>(v >> 32));
}

// Seven bits a byte, lowest group first, with the top bit set on each byte but the last: 300 gives
// AC 02. Zero skips the loop and still gives one byte, 00.
std::string varint(std::uint64_t v) {
  std::string s;
  while (v >= 0x80) {
    s += static_cast<char>((v & 0x7F) | 0x80);
    v >>= 7;
  }
  s += static_cast<char>(v);
  return s;
}

std::string length_prefix(std::size_t length, bool force_long) {
  // 254 is the largest short length, because a first byte of 0xFF announces the long form.
  if (length < 0xFF && !force_long) return std::string(1, static_cast<char>(length));
  if (length > 0xFFFF) throw std::invalid_argument("length prefix holds at most 65535");
  // 300 gives FF 2C 01 00. The closing zero is built with a count, since a "\0" literal would
  // convert to an empty string and add nothing.
  return "\xFF" + le16(static_cast<std::uint16_t>(length)) + std::string(1, '\0');
}

// ---- Protocol Buffers

ProtoWriter& ProtoWriter::varint_field(std::uint32_t field, std::uint64_t value) {
  // A key is the field number shifted left by three, with the wire type in the low bits; 0 stands
  // for a varint. Widening to 64 bits first keeps the top bits of a large field number.
  out_ += varint(static_cast<std::uint64_t>(field) << 3 | 0);
  out_ += varint(value);
  return *this;
}

ProtoWriter& ProtoWriter::bytes_field(std::uint32_t field, std::string_view value) {
  // Wire type 2 is length-delimited. Field 19 makes 19 * 8 + 2 = 154, which no longer fits seven
  // bits, so the key is 9A 01.
  out_ += varint(static_cast<std::uint64_t>(field) << 3 | 2);
  out_ += varint(value.size());
  out_ += value;
  return *this;
}

ProtoWriter& ProtoWriter::fixed32_field(std::uint32_t field, std::uint32_t value) {
  // Wire type 5 means four bytes follow as they are, not a varint.
  out_ += varint(static_cast<std::uint64_t>(field) << 3 | 5);
  out_ += le32(value);
  return *this;
}

// Adds neither key nor length, so a test can append a cut-off or invalid field.
ProtoWriter& ProtoWriter::raw(std::string_view bytes) {
  out_ += bytes;
  return *this;
}

// Optional members are written whenever they are set, even to zero or an empty string: a
// vehicle_id of 0 gives 08 00. Plain members have no such state, so zero or empty leaves the field
// out.
std::string encode_player(const Player& p) {
  ProtoWriter w;
  if (p.vehicle_id) w.varint_field(1, *p.vehicle_id);
  if (p.serialized_veh_data) {
    w.bytes_field(2, std::string(p.serialized_veh_data->begin(), p.serialized_veh_data->end()));
  }
  if (!p.nickname.empty()) w.bytes_field(3, p.nickname);
  if (p.team_number != 0) w.varint_field(4, p.team_number);
  if (p.account_id != 0) w.varint_field(7, p.account_id);
  if (p.clan_tag) w.bytes_field(8, *p.clan_tag);
  if (p.prebattle_id) w.varint_field(10, *p.prebattle_id);
  if (p.platoon_number) w.varint_field(11, *p.platoon_number);
  if (p.room_member_only) w.varint_field(14, *p.room_member_only);
  for (const auto& b : p.boosters) w.bytes_field(19, b);
  // Set gun marks with type 0 still write field 25, as an empty nested message (CA 01 00), which
  // keeps them distinct from absent ones.
  if (p.gun_marks) {
    ProtoWriter g;
    // int32 is written as a sign-extended 64-bit varint.
    if (p.gun_marks->type != 0) {
      // Going through int64 first does the sign extension: -1 takes ten bytes, nine FF and a 01.
      g.varint_field(1, static_cast<std::uint64_t>(static_cast<std::int64_t>(p.gun_marks->type)));
    }
    w.bytes_field(25, g.bytes());
  }
  if (p.gunmarkerlevel) w.varint_field(26, *p.gunmarkerlevel);
  return w.bytes();
}

// No players still gives the outer field with an empty list, 0A 00, rather than an empty message.
std::string encode_update_arena(const std::vector<Player>& players) {
  ProtoWriter list;
  for (const auto& p : players) list.bytes_field(1, encode_player(p));
  ProtoWriter arena;
  arena.bytes_field(1, list.bytes());
  return arena.bytes();
}

// ---- pickles

PickleWriter::PickleWriter(int protocol) {
  // The PROTO opcode exists only from protocol 2 on; a lower protocol starts directly with the
  // first value.
  if (protocol >= 2) {
    out_ += '\x80';
    out_ += static_cast<char>(protocol);
  }
}

PickleWriter& PickleWriter::none() {
  out_ += 'N';
  return *this;
}

PickleWriter& PickleWriter::boolean(bool v) {
  out_ += v ? '\x88' : '\x89';
  return *this;
}

namespace {
// Minimal little-endian two's complement, as CPython's LONG1 writes it.
std::string twos_complement(std::int64_t v, bool as_unsigned, std::uint64_t u) {
  // as_unsigned selects the input: u when it is true, v when it is false. The other one is
  // ignored.
  std::string b;
  if (as_unsigned) {
    while (u != 0) {
      b += static_cast<char>(u & 0xFF);
      u >>= 8;
    }
    // A set top bit would make the number read as negative, so a zero byte follows: 2^63 takes
    // nine bytes.
    if (!b.empty() && (static_cast<unsigned char>(b.back()) & 0x80)) b += '\0';
    return b;
  }
  for (;;) {
    const auto byte = static_cast<unsigned char>(v & 0xFF);
    b += static_cast<char>(byte);
    v >>= 8;  // arithmetic shift (C++20)
    // Stops once the rest is pure sign extension and the last byte already shows the right sign.
    // 128 needs 80 00, while -128 is just 80 and -129 is 7F FF.
    if ((v == 0 && !(byte & 0x80)) || (v == -1 && (byte & 0x80))) break;
  }
  return b;
}
}  // namespace

// Picks the shortest opcode that holds the value. The one- and two-byte forms are unsigned, so
// even -1 takes the four-byte form, FF FF FF FF.
PickleWriter& PickleWriter::integer(std::int64_t v) {
  if (v >= 0 && v < 0x100) {
    out_ += 'K';
    out_ += static_cast<char>(v);
  } else if (v >= 0 && v < 0x10000) {
    out_ += 'M';
    out_ += le16(static_cast<std::uint16_t>(v));
  } else if (v >= std::numeric_limits<std::int32_t>::min() &&
             v <= std::numeric_limits<std::int32_t>::max()) {
    out_ += 'J';
    out_ += le32(static_cast<std::uint32_t>(v));
  } else {
    // Reached outside the int32 range only. 2^31 becomes 8A 05 00 00 00 80 00, and an int64 needs
    // at most eight bytes, so the one-byte length is enough.
    const std::string b = twos_complement(v, false, 0);
    out_ += '\x8a';
    out_ += static_cast<char>(b.size());
    out_ += b;
  }
  return *this;
}

// Values up to the int64 maximum share integer()'s encodings. Above it bit 63 is set, so the LONG1
// form has nine bytes, the last one zero.
PickleWriter& PickleWriter::unsigned_integer(std::uint64_t v) {
  if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return integer(static_cast<std::int64_t>(v));
  }
  const std::string b = twos_complement(0, true, v);
  out_ += '\x8a';
  out_ += static_cast<char>(b.size());
  out_ += b;
  return *this;
}

PickleWriter& PickleWriter::text(std::string_view utf8) {
  out_ += 'X';
  // The length counts UTF-8 bytes, not characters.
  out_ += le32(static_cast<std::uint32_t>(utf8.size()));
  out_ += utf8;
  return *this;
}

PickleWriter& PickleWriter::py2_string(std::string_view bytes) {
  // 255 bytes still fit the one-byte length; 256 switches to the four-byte one, 00 01 00 00.
  if (bytes.size() < 0x100) {
    out_ += 'U';
    out_ += static_cast<char>(bytes.size());
  } else {
    out_ += 'T';
    out_ += le32(static_cast<std::uint32_t>(bytes.size()));
  }
  out_ += bytes;
  return *this;
}

// setitems(), appends() and tuple() take everything back to the nearest open mark, so marks nest
// and close innermost first.
PickleWriter& PickleWriter::mark() { return raw("("); }
PickleWriter& PickleWriter::empty_dict() { return raw("}"); }
PickleWriter& PickleWriter::setitems() { return raw("u"); }
PickleWriter& PickleWriter::empty_list() { return raw("]"); }
PickleWriter& PickleWriter::appends() { return raw("e"); }
PickleWriter& PickleWriter::tuple() { return raw("t"); }

// Needs no mark: it always takes exactly two items, and a mark opened for it would stay on the
// stack.
PickleWriter& PickleWriter::pair() { return raw("\x86"); }

PickleWriter& PickleWriter::floating(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  out_ += 'G';
  // BINFLOAT is big-endian, unlike the integers here: 1.5 gives 3F F8 and six zero bytes.
  for (int k = 7; k >= 0; --k) out_ += static_cast<char>((bits >> (8 * k)) & 0xFF);
  return *this;
}

PickleWriter& PickleWriter::py2_integer(std::int64_t v) {
  if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
    return integer(v);
  }
  // The value is decimal text ended by a newline: 3000000000 is written as I3000000000 and the
  // newline.
  out_ += 'I' + std::to_string(v) + '\n';
  return *this;
}

// Stores the item on top of the stack without removing it. Indexes run from 0 in call order, so an
// added or dropped call shifts the later ones; index 256 is the first to need four bytes.
PickleWriter& PickleWriter::memoize() {
  if (memo_ < 0x100) {
    out_ += 'q';
    out_ += static_cast<char>(memo_);
  } else {
    out_ += 'r';
    out_ += le32(memo_);
  }
  ++memo_;
  return *this;
}

PickleWriter& PickleWriter::raw(std::string_view bytes) {
  out_ += bytes;
  return *this;
}

// Returns a copy with STOP added; the writer's own bytes stay without it.
std::string PickleWriter::finish() { return out_ + "."; }

std::string pickle_base_player_create_args(const BasePlayerCreateArgsContent& content, ArgsForm form) {
  PickleWriter w;
  // Writes nothing for the tuple form, so the same run of values below serves all three forms.
  // Their order is therefore the tuple's member order.
  auto key = [&](std::string_view name) {
    if (form == ArgsForm::dict_byte_keys) {
      w.py2_string(name);
    } else if (form == ArgsForm::dict_text_keys) {
      w.text(name);
    }
  };
  auto categories = [&] {
    // Unset content becomes None, while a set but empty one becomes an empty dict. accounts below
    // does the same with a list.
    if (!content.categories) return void(w.none());
    w.empty_dict().mark();
    for (const auto& [id, cat] : *content.categories) w.unsigned_integer(id).integer(cat);
    w.setitems();
  };
  auto accounts = [&] {
    if (!content.accounts) return void(w.none());
    w.empty_list().mark();
    for (auto id : *content.accounts) w.unsigned_integer(id);
    w.appends();
  };
  const bool dict = form != ArgsForm::tuple;
  // The dict has to lie below the mark for setitems() to find it; a tuple is made from the marked
  // items alone.
  if (dict) {
    w.empty_dict();
  }
  w.mark();
  key("playersBattleCategoriesIds");
  categories();
  key("battleLevel");
  w.integer(8);
  key("battleCategoryId");
  w.integer(1);
  key("mouseEnabled");
  w.boolean(false);
  key("mmType");
  w.integer(0);
  key("camouflageSlot");
  w.integer(0);
  key("avgMmr");
  // This inner mark is closed by appends(), which leaves the outer one open for the members that
  // follow.
  w.empty_list().mark().integer(1500).integer(1510).appends();
  key("playerWaitTimes");
  w.empty_dict();
  key("accountDatabaseIds");
  accounts();
  key("turboBattlesStats");
  w.none();
  if (dict) {
    w.setitems();
  } else {
    w.tuple();
  }
  return w.finish();
}

std::string pickle_vehicle_list(const std::vector<Player>& players) {
  PickleWriter w;
  // The list takes memo index 0 before it has items, and the players' tuples take 1, 2 and so on.
  w.empty_list().memoize().mark();
  for (const Player& p : players) {
    const auto& descriptor = p.serialized_veh_data.value_or(std::vector<std::uint8_t>{});
    // This mark stays open across both statements, until tuple() gathers the nine values here and
    // the seven below.
    w.mark()
        .py2_integer(p.vehicle_id.value_or(0))
        .py2_string(std::string(descriptor.begin(), descriptor.end()))
        .py2_string(p.nickname)
        .py2_integer(p.team_number)
        .boolean(true)
        .boolean(false)
        .py2_integer(p.account_id)
        .py2_string(p.clan_tag.value_or(""))
        .py2_integer(p.clan_tag ? 11700 : 0);
    w.py2_integer(0).py2_integer(0).empty_dict().py2_integer(71928).py2_integer(0).py2_integer(5)
        .py2_integer(0)
        .tuple()
        .memoize();
  }
  w.appends();
  return w.finish();
}

std::string pickle_game_args(const GameArgsContent& content) {
  PickleWriter w;
  auto key = [&](std::string_view name) { w.py2_string(name).memoize(); };
  // Python 2 fills a container of one item with SETITEM or APPEND, of more with
  // MARK ... SETITEMS or APPENDS.
  auto fill = [&](std::size_t count, const char* one, const char* many, auto&& emit_items) {
    // An empty container gets no opcodes after its creation. emit_items must leave exactly as many
    // items, or key and value pairs, as count says.
    if (count == 0) return;
    if (count > 1) w.mark();
    emit_items();
    w.raw(count > 1 ? many : one);
  };
  w.empty_dict().memoize();
  w.mark();
  key("playersBattleCategoriesIds");
  w.empty_dict().memoize();
  fill(content.categories.size(), "s", "u", [&] {
    for (const GameCategory& c : content.categories) {
      w.py2_integer(static_cast<std::int64_t>(c.account_id)).py2_integer(c.first);
      // pair() takes only the two integers and leaves the account id beneath as the key. Without a
      // second value, the first alone is the dict's value.
      if (c.second) w.py2_integer(*c.second).pair().memoize();
    }
  });
  key("battleLevel");
  w.integer(content.training_room ? 0 : 8);
  key("battleCategoryId");
  w.integer(content.training_room ? 0 : 13);
  key("mouseEnabled");
  w.boolean(content.training_room);
  if (!content.training_room) {
    key("mmType");
    w.integer(3);
  }
  key("camouflageSlot");
  w.integer(1);
  if (!content.training_room) {
    key("avgMmr");
    w.empty_list().memoize().mark().floating(1523.25).floating(1498.75).appends();
    key("playerWaitTimes");
    w.empty_dict().memoize();
    fill(content.categories.size(), "s", "u", [&] {
      // Gives each player a different time: 3.25, 8.125, 20.3125 and so on.
      double wait = 3.25;
      for (const GameCategory& c : content.categories) {
        w.py2_integer(static_cast<std::int64_t>(c.account_id)).floating(wait);
        wait *= 2.5;
      }
    });
  }
  // Unset accounts drop the key altogether, leaving nine members for a battle or seven for a
  // training room. A set but empty vector keeps the key, with an empty list.
  if (content.accounts) {
    key("accountDatabaseIds");
    w.empty_list().memoize();
    fill(content.accounts->size(), "a", "e", [&] {
      for (const std::uint64_t id : *content.accounts) w.py2_integer(static_cast<std::int64_t>(id));
    });
  }
  if (content.training_room) {
    key("allyDamageEnabled");
    w.boolean(false);
    key("switchBattleTeams");
    w.boolean(true);
  } else {
    key("turboBattlesStats");
    w.empty_dict().memoize().mark();
    key("turboBattleChance");
    w.floating(0.05);
    key("possibleTurboBattlesNotForSkip");
    w.integer(2);
    key("abSkip");
    w.boolean(false);
    key("htDiff");
    w.integer(-1);
    key("alpha");
    w.floating(1.5);
    // Closes the inner dict with its five pairs; the next setitems() then closes the argument
    // dict, whose mark has been open since the start.
    w.setitems();
  }
  w.setitems();
  return w.finish();
}

// ---- packets and streams

std::string base_player_create_payload(std::string_view nickname, std::string_view pickle,
                                       std::uint64_t value64, std::uint32_t value32,
                                       bool force_long_prefix) {
  // With the fixed parts, the pickle's length prefix starts at offset 23 plus the nickname's size,
  // so 29 for "Author". The nickname's length has one byte, which allows 255 bytes at most.
  std::string p(10, '\0');
  p += static_cast<char>(nickname.size());
  p += nickname;
  p += le64(value64);
  p += le32(value32);
  p += length_prefix(pickle.size(), force_long_prefix);
  p += pickle;
  return p;
}

std::string entity_method_payload(std::uint32_t method_id, std::string_view message,
                                  std::uint64_t varint_value, bool force_long_prefix) {
  // The three words put the method id at offset 4 and the varint at offset 12.
  std::string p = le32(1) + le32(method_id) + le32(0);
  p += varint(varint_value);
  p += length_prefix(message.size(), force_long_prefix);
  p += message;
  return p;
}

RecordingBuilder& RecordingBuilder::header(std::string_view header_text,
                                           std::string_view first_text) {
  // Magic and filler take 12 bytes. Each text has a one-byte length before it, so the default
  // arguments give 17 bytes in all.
  out_ += le32(0x12345678);
  out_ += std::string(8, '\0');
  out_ += static_cast<char>(first_text.size());
  out_ += first_text;
  out_ += static_cast<char>(header_text.size());
  out_ += header_text;
  out_ += '\0';
  return *this;
}

RecordingBuilder& RecordingBuilder::old_header(std::string_view header_text,
                                               std::string_view first_text) {
  out_ += le32(0x12345678);
  out_ += le32(0);
  // The 2 counts the two length bytes of the texts: "{}" with an empty first text gives 4.
  out_ += le32(static_cast<std::uint32_t>(2 + first_text.size() + header_text.size()));
  out_ += static_cast<char>(first_text.size());
  out_ += first_text;
  out_ += static_cast<char>(header_text.size());
  out_ += header_text;
  return *this;
}

RecordingBuilder& RecordingBuilder::packet(std::uint32_t type, std::string_view payload,
                                           std::uint32_t word) {
  // The size covers the payload alone, not the 12 bytes of size, type and word in front of it.
  out_ += le32(static_cast<std::uint32_t>(payload.size()));
  out_ += le32(type);
  out_ += le32(word);
  out_ += payload;
  return *this;
}

RecordingBuilder& RecordingBuilder::base_player_create(std::string_view nickname,
                                                       std::string_view pickle) {
  return packet(0, base_player_create_payload(nickname, pickle));
}

RecordingBuilder& RecordingBuilder::game_base_player_create(std::string_view nickname,
                                                            std::string_view pickle) {
  // The extra bytes are added after the prefixed pickle, so the length prefix does not count them.
  return packet(0, base_player_create_payload(nickname, pickle) += kGameBytesAfterPickle);
}

RecordingBuilder& RecordingBuilder::arena_update(const std::vector<Player>& players,
                                                 std::uint32_t method_id) {
  // A message above 65535 bytes makes length_prefix throw std::invalid_argument.
  const std::string message = encode_update_arena(players);
  return packet(8, entity_method_payload(method_id, message, 0, message.size() >= 0xFF));
}

RecordingBuilder& RecordingBuilder::vehicle_list(const std::vector<Player>& players) {
  const std::string message = pickle_vehicle_list(players);
  return packet(8, entity_method_payload(43, message, 1, message.size() >= 0xFF));
}

// Adds bytes without a packet head, for a truncated packet or trailing junk.
RecordingBuilder& RecordingBuilder::raw(std::string_view bytes) {
  out_ += bytes;
  return *this;
}

// ---- ZIP archives

std::string raw_deflate(std::string_view data) {
  z_stream z{};
  // Negative window bits ask zlib for a bare deflate stream, with no header or checksum, and a 32
  // KiB window.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  // deflateBound needs the initialised stream, as the bound depends on its settings. A buffer of
  // that size lets the single Z_FINISH call complete.
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  // Checked after deflateEnd, so the stream's memory is released on failure too.
  if (rc != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return out;
}

std::string zip_archive(const std::vector<ZipEntry>& entries, const ZipOptions& options) {
  std::string archive;
  // Directory records gather here while the entries go into the archive, as the directory must
  // follow all of them.
  std::string central;
  const std::uint16_t version = options.zip64 ? 45 : 20;
  for (const auto& e : entries) {
    const std::string body = e.method == ZipMethod::deflated ? raw_deflate(e.data) : e.data;
    // ZIP takes the checksum over the uncompressed data, whichever method stores it.
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
    // The override changes only the id in the headers; the body is still encoded according to
    // e.method.
    const std::uint16_t method =
        e.method_override ? *e.method_override : (e.method == ZipMethod::deflated ? 8 : 0);
    const std::uint16_t flags = e.encrypted_flag ? 1 : 0;
    // Taken before the entry is appended, so it points at its local header.
    const std::uint64_t offset = archive.size();

    std::string local_extra;
    std::string central_extra;
    std::uint32_t small_csize = static_cast<std::uint32_t>(body.size());
    std::uint32_t small_usize = static_cast<std::uint32_t>(e.data.size());
    std::uint32_t small_offset = static_cast<std::uint32_t>(offset);
    if (options.zip64) {
      // All ones tell a reader to look in the ZIP64 extra field for the real value.
      small_csize = small_usize = small_offset = 0xFFFFFFFF;
      // Header id 1, then the size of what follows: two 8-byte values make 16, and the directory's
      // added offset makes 24. The uncompressed size comes first here, the reverse of the fixed
      // header fields.
      local_extra = le16(1) + le16(16) + le64(e.data.size()) + le64(body.size());
      central_extra = le16(1) + le16(24) + le64(e.data.size()) + le64(body.size()) + le64(offset);
    }

    // The time is 0 and the date 0x21, which is 1 January 1980 in DOS form, so no clock affects
    // the bytes.
    archive += le32(0x04034b50) + le16(version) + le16(flags) + le16(method) + le16(0) +
               le16(0x21) + le32(crc) + le32(small_csize) + le32(small_usize) +
               le16(static_cast<std::uint16_t>(e.name.size())) +
               le16(static_cast<std::uint16_t>(local_extra.size())) + e.name + local_extra + body;

    central += le32(0x02014b50) + le16(version) + le16(version) + le16(flags) + le16(method) +
               le16(0) + le16(0x21) + le32(crc) + le32(small_csize) + le32(small_usize) +
               le16(static_cast<std::uint16_t>(e.name.size())) +
               le16(static_cast<std::uint16_t>(central_extra.size())) + le16(0) + le16(0) +
               le16(0) + le32(0) + le32(small_offset) + e.name + central_extra;
  }
  // Must be read before the directory is appended, since it is where the directory starts.
  const std::uint64_t cd_offset = archive.size();
  archive += central;
  const auto count = static_cast<std::uint16_t>(entries.size());
  if (options.zip64) {
    const std::uint64_t record_offset = archive.size();
    // 44 is the record's size without its signature and the size field itself: 56 - 12.
    archive += le32(0x06064b50) + le64(44) + le16(45) + le16(45) + le32(0) + le32(0) +
               le64(entries.size()) + le64(entries.size()) + le64(central.size()) + le64(cd_offset);
    // The locator gives the offset of the record just written, through which a reader gets from
    // the classic end record to the ZIP64 one.
    archive += le32(0x07064b50) + le32(0) + le64(record_offset) + le32(1);
    archive += le32(0x06054b50) + le16(0) + le16(0) + le16(0xFFFF) + le16(0xFFFF) +
               le32(0xFFFFFFFF) + le32(0xFFFFFFFF);
  } else {
    archive += le32(0x06054b50) + le16(0) + le16(0) + le16(count) + le16(count) +
               le32(static_cast<std::uint32_t>(central.size())) +
               le32(static_cast<std::uint32_t>(cd_offset));
  }
  // Completes the end record of both branches: the comment's length is its last fixed field, and
  // the comment ends the archive.
  archive += le16(static_cast<std::uint16_t>(options.comment.size())) + options.comment;
  return archive;
}

}  // namespace quillfen::test
