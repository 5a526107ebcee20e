/*
 * Turns a pickled vehicle list into the same UpdateArena that the protobuf decoder fills. The
 * pickle is first decoded into a whole document, then player_of maps each entry of the root to a
 * Player by tuple position. The helpers check kind and range before they convert and throw a
 * Refusal on a mismatch. decode_vehicle_list catches it, so one bad entry fails the whole list.
 */
#include "library/src/recording/packet/vehicle_list.h"

#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/src/recording/packet/pickle.h"
#include "library/src/recording/utf8.h"

namespace quillfen::recording::packet {
namespace {

using pickle::Document;
using pickle::Kind;
using pickle::Value;

constexpr std::size_t kVehicleId = 0;
constexpr std::size_t kDescriptor = 1;
constexpr std::size_t kNickname = 2;
constexpr std::size_t kTeam = 3;
constexpr std::size_t kAccountId = 6;
constexpr std::size_t kClanTag = 7;
// One past the highest position read, so the size check in player_of covers every index used
// there. It has to grow with any later position.
constexpr std::size_t kReadMembers = 8;

struct Refusal {
  std::string message;
};

std::uint32_t uint32_of(const Value& v, const char* what) {
  // The bound is inclusive: 4294967295 passes and 4294967296 is refused, so the cast below cannot
  // drop bits.
  if (v.kind != Kind::integer || !v.integer.fits_unsigned() ||
      v.integer.magnitude > std::numeric_limits<std::uint32_t>::max()) {
    throw Refusal{std::string(what) + " is not an integer of 0 to 2^32-1"};
  }
  return static_cast<std::uint32_t>(v.integer.magnitude);
}

// The game writes names as Python 2 byte strings; a Python 3 str reads the same.
std::string text_of(const Document& doc, const Value& v, const char* what) {
  if (v.kind != Kind::bytes && v.kind != Kind::text) {
    throw Refusal{std::string(what) + " is not a string"};
  }
  const std::string_view s = doc.string_of(v);
  if (!is_valid_utf8(s)) throw Refusal{std::string(what) + " is not valid UTF-8"};
  // Copied out of the view because the document lives only as long as the call to
  // decode_vehicle_list, while the player outlives it.
  return std::string(s);
}

Player player_of(const Document& doc, const Value& entry) {
  if (entry.kind != Kind::tuple) throw Refusal{"vehicle entry is not a tuple"};
  const auto& m = doc.items_of(entry);
  if (m.size() < kReadMembers) {
    throw Refusal{"vehicle entry has " + std::to_string(m.size()) + " members, fewer than eight"};
  }
  Player p;
  p.vehicle_id = uint32_of(m[kVehicleId], "vehicle id");
  // Stricter than text_of: a pickled text string is refused here even if its characters look like
  // descriptor bytes.
  if (m[kDescriptor].kind != Kind::bytes) throw Refusal{"vehicle descriptor is not bytes"};
  const std::string_view descriptor = doc.string_of(m[kDescriptor]);
  const auto* first = reinterpret_cast<const std::uint8_t*>(descriptor.data());
  p.serialized_veh_data.emplace(first, first + descriptor.size());
  p.nickname = text_of(doc, m[kNickname], "nickname");
  p.team_number = uint32_of(m[kTeam], "team");
  p.account_id = uint32_of(m[kAccountId], "account id");
  // No clan is written as an empty tag; a later message would leave the field out.
  if (std::string tag = text_of(doc, m[kClanTag], "clan tag"); !tag.empty()) {
    p.clan_tag = std::move(tag);
  }
  return p;
}

}  // namespace

Result<UpdateArena> decode_vehicle_list(std::span<const std::byte> pickle) {
  try {
    auto doc = pickle::decode(pickle);
    if (!doc) return fail("pickle: " + doc.error());
    const Value& root = doc->root;
    if (root.kind != Kind::list && root.kind != Kind::tuple) {
      return fail("vehicle list is not a list");
    }
    std::vector<Player> players;
    players.reserve(doc->items_of(root).size());
    for (const Value& entry : doc->items_of(root)) players.push_back(player_of(doc.value(), entry));
    UpdateArena arena;
    // Set even when the root has no entries, so an empty roster is a present empty list, not an
    // absent one.
    arena.players = std::move(players);
    return arena;
  } catch (const Refusal& refusal) {
    return fail(refusal.message);
  } catch (const std::bad_alloc&) {
    return fail("out of memory while reading the vehicle list");
  }
}

}  // namespace quillfen::recording::packet
