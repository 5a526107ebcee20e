/*
 * Decodes an UpdateArena protobuf message by walking its fields with protozero, with one merge
 * function for each nesting level. Each level reads the fields it knows and skips the rest, so
 * messages with additional fields still decode. Errors at any depth travel as exceptions to
 * decode_update_arena, which turns them into a failed Result and drops the partly filled output.
 */
#include "library/src/models/data/packet/update_arena.h"

#include <protozero/exception.hpp>
#include <protozero/pbf_reader.hpp>

#include <new>
#include <string>

#include "library/src/models/data/utf8.h"

namespace quillfen::data::packet {
namespace {

using protozero::pbf_reader;
using protozero::pbf_wire_type;

// Raised inside this file only, for rules protozero leaves to us; caught below with
// protozero's own exceptions.
struct WireError {
  // Points at a string literal, so raising the error copies no text and the pointer stays valid in
  // the handler.
  const char* what;
};

// Call this before the matching get: protozero merely asserts the wire type there, so a wrong one
// could be misread when assertions are off.
void expect(const pbf_reader& r, pbf_wire_type type) {
  if (r.wire_type() != type) throw WireError{"known field with the wrong wire type"};
}

// The view points into the input message; the returned string is a copy and may outlive it.
std::string read_string(pbf_reader& r) {
  expect(r, pbf_wire_type::length_delimited);
  const protozero::data_view view = r.get_view();
  if (!is_valid_utf8(std::string_view(view.data(), view.size()))) {
    throw WireError{"string field is not valid UTF-8"};
  }
  return std::string(view.data(), view.size());
}

std::uint32_t read_uint32(pbf_reader& r) {
  expect(r, pbf_wire_type::varint);
  return r.get_uint32();
}

// Embedded messages that occur more than once merge, as the wire format defines.
void merge_gun_marks(pbf_reader r, GunMarks& out) {
  while (r.next()) {
    if (r.tag() == 1) {
      expect(r, pbf_wire_type::varint);
      out.type = r.get_int32();
    } else {
      // Each field must be read or skipped before next() is called again, or the reader would take
      // the field's contents for the next tag.
      r.skip();
    }
  }
}

// A repeated scalar or string keeps its last value, while boosters collect one entry per
// occurrence and gun marks merge.
void merge_player(pbf_reader r, Player& p) {
  while (r.next()) {
    switch (r.tag()) {
      case 1:
        p.vehicle_id = read_uint32(r);
        break;
      case 2: {
        expect(r, pbf_wire_type::length_delimited);
        const protozero::data_view view = r.get_view();
        const auto* b = reinterpret_cast<const std::uint8_t*>(view.data());
        // The bytes are copied without being interpreted, and a later occurrence replaces them.
        p.serialized_veh_data.emplace(b, b + view.size());
        break;
      }
      case 3:
        p.nickname = read_string(r);
        break;
      case 4:
        p.team_number = read_uint32(r);
        break;
      case 7:
        p.account_id = read_uint32(r);
        break;
      case 8:
        p.clan_tag = read_string(r);
        break;
      case 10:
        p.prebattle_id = read_uint32(r);
        break;
      case 11:
        p.platoon_number = read_uint32(r);
        break;
      case 19:
        p.boosters.push_back(read_string(r));
        break;
      case 25:
        expect(r, pbf_wire_type::length_delimited);
        // Created on first sight only, so that a second occurrence adds to it: a type of 3
        // followed by an empty message stays 3.
        if (!p.gun_marks) p.gun_marks.emplace();
        merge_gun_marks(r.get_message(), *p.gun_marks);
        break;
      case 26:
        p.gunmarkerlevel = read_uint32(r);
        break;
      default:
        r.skip();
    }
  }
}

void merge_players(pbf_reader r, std::vector<Player>& out) {
  while (r.next()) {
    if (r.tag() == 1) {
      expect(r, pbf_wire_type::length_delimited);
      // Each occurrence starts a new player, even when an account id repeats, so this list grows
      // where gun marks would merge.
      merge_player(r.get_message(), out.emplace_back());
    } else {
      r.skip();
    }
  }
}

}  // namespace

// Nesting is bounded by the message shapes themselves (four levels): unknown fields
// are skipped without being looked into, and protozero refuses the group wire types.
Result<UpdateArena> decode_update_arena(std::span<const std::byte> message) {
  try {
    UpdateArena out;
    pbf_reader r(reinterpret_cast<const char*>(message.data()), message.size());
    while (r.next()) {
      if (r.tag() == 1) {
        expect(r, pbf_wire_type::length_delimited);
        // An absent field leaves the optional empty, while a present but empty one gives an empty
        // list. Two occurrences with 2 and 3 players yield a list of 5.
        if (!out.players) out.players.emplace();
        merge_players(r.get_message(), *out.players);
      } else {
        r.skip();
      }
    }
    return out;
  } catch (const WireError& e) {
    return fail(e.what);
  } catch (const protozero::exception& e) {
    return fail(e.what());
  } catch (const std::bad_alloc&) {
    return fail("out of memory while decoding UpdateArena");
  }
}

}  // namespace quillfen::data::packet
