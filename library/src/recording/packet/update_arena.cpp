/*
 * Walks a serialized arena update as nested messages, from the outer message through the player
 * list and the single player down to the gun marks. Each level loops until its Reader has no
 * further field, stores the fields it knows in an object passed by reference and skips the others.
 * Malformed input surfaces as a WireError from whatever depth it occurs at, and
 * decode_update_arena turns that into a failed Result, so a partly filled arena is never returned.
 */
#include "library/src/recording/packet/update_arena.h"

#include <new>
#include <string>
#include <string_view>

#include "library/src/recording/packet/proto_wire.h"
#include "library/src/recording/utf8.h"

namespace quillfen::recording::packet {
namespace {

using wire::Reader;
using wire::WireError;

std::string read_string(Reader& r) {
  const auto b = r.bytes();
  if (!is_valid_utf8(b)) throw WireError{"string field is not valid UTF-8"};
  return std::string(reinterpret_cast<const char*>(b.data()), b.size());
}

// Embedded messages that occur more than once merge, as the wire format defines.
void merge_gun_marks(Reader r, GunMarks& out) {
  while (r.next()) {
    if (r.field() == 1) {
      out.type = r.int32();
    } else {
      r.skip();
    }
  }
}

void merge_player(Reader r, Player& p) {
  while (r.next()) {
    switch (r.field()) {
      case 1:
        p.vehicle_id = r.uint32();
        break;
      case 2: {
        const auto b = r.bytes();
        const auto* first = reinterpret_cast<const std::uint8_t*>(b.data());
        // Emplacing builds a fresh vector, so a repeated field 2 replaces the earlier bytes, and a
        // zero-length one leaves a present but empty vector.
        p.serialized_veh_data.emplace(first, first + b.size());
        break;
      }
      case 3:
        p.nickname = read_string(r);
        break;
      case 4:
        p.team_number = r.uint32();
        break;
      case 7:
        p.account_id = r.uint32();
        break;
      case 8:
        p.clan_tag = read_string(r);
        break;
      case 10:
        p.prebattle_id = r.uint32();
        break;
      case 11:
        p.platoon_number = r.uint32();
        break;
      case 14:
        p.room_member_only = r.uint32();
        break;
      case 19:
        p.boosters.push_back(read_string(r));
        break;
      case 25: {
        Reader marks = r.message();
        // Emplacing again would reset the type, so a second field 25 that carries no type keeps
        // the one already read.
        if (!p.gun_marks) p.gun_marks.emplace();
        merge_gun_marks(marks, *p.gun_marks);
        break;
      }
      case 26:
        p.gunmarkerlevel = r.uint32();
        break;
      default:
        r.skip();
    }
  }
}

void merge_players(Reader r, std::vector<Player>& out) {
  while (r.next()) {
    if (r.field() == 1) {
      Reader player = r.message();
      // Every occurrence starts from a default Player, so two entries with the same ids stay two
      // entries.
      merge_player(player, out.emplace_back());
    } else {
      r.skip();
    }
  }
}

}  // namespace

Result<UpdateArena> decode_update_arena(std::span<const std::byte> message) {
  try {
    UpdateArena out;
    Reader r(message);
    while (r.next()) {
      if (r.field() == 1) {
        Reader players = r.message();
        if (!out.players) out.players.emplace();
        merge_players(players, *out.players);
      } else {
        r.skip();
      }
    }
    return out;
  } catch (const WireError& e) {
    return fail(e.what);
  } catch (const std::bad_alloc&) {
    return fail("out of memory while decoding UpdateArena");
  }
}

}  // namespace quillfen::recording::packet
