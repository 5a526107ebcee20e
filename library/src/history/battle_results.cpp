/*
 * Decodes battle_results.dat in two layers. parse_battle_results opens the pickle, checks that it
 * is a pair of arena id and bytes, and gives the bytes to read_message, which passes nested
 * messages to read_member, read_vehicle and read_targets. Malformed content is signalled by
 * throwing WireError, which only parse_battle_results catches, so the helpers must run inside its
 * try block. In each loop, every field that next() finds is either read or skipped before the
 * following next().
 */
#include "library/src/history/battle_results.h"

#include <new>
#include <string_view>
#include <utility>

#include "library/src/recording/packet/pickle.h"
#include "library/src/recording/packet/proto_wire.h"
#include "library/src/recording/utf8.h"

namespace quillfen::history {
namespace {

namespace pickle = recording::packet::pickle;
using recording::fail;
using recording::packet::wire::Reader;
using recording::packet::wire::WireError;

// Names go into JSON and CSV text: they must be UTF-8.
std::string text_of(std::span<const std::byte> bytes) {
  if (!recording::is_valid_utf8(bytes)) throw WireError{"a name is not UTF-8"};
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Far more players, vehicles and targets than any battle has: a record that lists
// more is refused rather than allowed to fill memory.
constexpr std::size_t kMaxEntries = 1000;

// The size is checked before the push, so 1000 entries are accepted and the 1001st throws.
template <typename T>
void add_entry(std::vector<T>& list, T entry) {
  if (list.size() >= kMaxEntries) throw WireError{"too many entries"};
  list.push_back(std::move(entry));
}

// Keeps the low 32 bits: 4294967297 would become 1.
std::uint32_t small(std::uint64_t v) { return static_cast<std::uint32_t>(v); }

// Fields may come in any order; a repeated one overwrites the earlier value, and an absent one
// leaves the struct's default.
RecordMember read_member(Reader entry) {
  RecordMember m;
  while (entry.next()) {
    if (entry.field() == 1) {
      m.account_id = entry.varint();
    } else if (entry.field() == 2) {
      // The nested message numbers its fields separately: field 1 is the account id outside but
      // the nickname in here.
      Reader info = entry.message();
      while (info.next()) {
        switch (info.field()) {
          case 1: m.nickname = text_of(info.bytes()); break;
          case 2: m.prebattle_id = info.varint(); break;
          case 3: m.team = small(info.varint()); break;
          case 5: m.clan_tag = text_of(info.bytes()); break;
          default: info.skip();
        }
      }
    } else {
      entry.skip();
    }
  }
  return m;
}

RecordVehicle read_vehicle(Reader entry) {
  RecordVehicle v;
  while (entry.next()) {
    if (entry.field() == 1) {
      v.vehicle_id = entry.varint();
    } else if (entry.field() == 2) {
      Reader info = entry.message();
      while (info.next()) {
        switch (info.field()) {
          // Negative health arrives as a huge unsigned varint; the cast turns 0xFFFFFFFFFFFFFFFD
          // into -3. When the field is absent the optional stays empty, which survived() also
          // counts as destroyed.
          case 1: v.health_left = static_cast<std::int64_t>(info.varint()); break;
          case 2: v.credits = info.varint(); break;
          case 3: v.xp = info.varint(); break;
          case 8: v.damage_dealt = info.varint(); break;
          case 11: v.damage_received = info.varint(); break;
          case 18: v.kills = info.varint(); break;
          case 25: v.destroyed_by = info.varint(); break;
          case 101: v.account_id = info.varint(); break;
          case 102: v.team = small(info.varint()); break;
          case 103: v.tank_id = small(info.varint()); break;
          default: info.skip();
        }
      }
    } else {
      entry.skip();
    }
  }
  return v;
}

std::vector<AuthorTarget> read_targets(Reader list) {
  std::vector<AuthorTarget> targets;
  while (list.next()) {
    if (list.field() != 1) {
      list.skip();
      continue;
    }
    Reader entry = list.message();
    AuthorTarget t;
    // Starts as true because destruction is shown by a field that is absent; meeting field 2 below
    // clears it.
    t.destroyed = true;
    while (entry.next()) {
      if (entry.field() == 1) {
        t.vehicle_id = entry.varint();
      } else if (entry.field() == 2) {
        Reader dealings = entry.message();
        while (dealings.next()) {
          if (dealings.field() == 2) {
            // The presence of the field is what counts, so its value is skipped unread.
            t.destroyed = false;
            dealings.skip();
          } else if (dealings.field() == 7) {
            t.damage = dealings.varint();
          } else {
            dealings.skip();
          }
        }
      } else {
        entry.skip();
      }
    }
    add_entry(targets, t);
  }
  return targets;
}

BattleResults read_message(std::uint64_t arena_id, std::span<const std::byte> message) {
  BattleResults r;
  r.arena_id = arena_id;
  Reader top(message);
  while (top.next()) {
    switch (top.field()) {
      case 2: r.started_at = static_cast<std::int64_t>(top.varint()); break;
      case 3: r.winner_team = small(top.varint()); break;
      case 4: r.finish_reason = small(top.varint()); break;
      case 9: r.bonus_type = small(top.varint()); break;
      case 181: r.author_xp = top.varint(); break;
      case 183: r.author_credits = top.varint(); break;
      case 201: add_entry(r.members, read_member(top.message())); break;
      case 301: add_entry(r.vehicles, read_vehicle(top.message())); break;
      case 302: {
        // Created even when the list turns out empty, so that an empty list stays distinct from a
        // record without field 302.
        if (!r.author_targets) r.author_targets.emplace();
        // A repeated field 302 extends the same list, and add_entry limits the total as well as
        // each part.
        for (const AuthorTarget& t : read_targets(top.message())) add_entry(*r.author_targets, t);
        break;
      }
      default: top.skip();
    }
  }
  return r;
}

}  // namespace

recording::Result<BattleResults> parse_battle_results(std::span<const std::byte> data) {
  // Checked before decoding, so an oversized input costs no parsing.
  if (data.size() > kMaxBattleResultsSize) return fail("battle_results.dat is too large");
  try {
    auto document = pickle::decode(data);
    if (!document) return fail("battle_results.dat: " + document.error());
    const pickle::Document& doc = document.value();
    // The kind is tested first, so items_of is asked only about a tuple, and the size of 2 makes
    // the indexes 0 and 1 below valid.
    if (doc.root.kind != pickle::Kind::tuple || doc.items_of(doc.root).size() != 2) {
      return fail("battle_results.dat is not a pair");
    }
    const pickle::Value& id = doc.items_of(doc.root)[0];
    const pickle::Value& message = doc.items_of(doc.root)[1];
    // fits_unsigned turns away negative and oversized ids, so the magnitude alone can be used as
    // the arena id below.
    if (id.kind != pickle::Kind::integer || !id.integer.fits_unsigned() ||
        message.kind != pickle::Kind::bytes) {
      return fail("battle_results.dat is not (arena id, bytes)");
    }
    // This view has to stay valid until read_message returns. The names are copied by text_of, so
    // the finished record does not refer to it.
    const std::string_view bytes = doc.string_of(message);
    return read_message(id.integer.magnitude,
                        std::as_bytes(std::span<const char>(bytes.data(), bytes.size())));
  } catch (const WireError& e) {
    // Here what is a data member of WireError, not the function that std::exception has.
    return fail(std::string("battle_results.dat: ") + e.what);
  } catch (const std::bad_alloc&) {
    return fail("out of memory while reading battle_results.dat");
  }
}

}  // namespace quillfen::history
