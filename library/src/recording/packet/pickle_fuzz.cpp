// Any byte sequence through the pickle decoder, the BasePlayerCreate arguments and
// the 4.x vehicle list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "library/src/recording/packet/base_player_create_args.h"
#include "library/src/recording/packet/pickle.h"
#include "library/src/recording/packet/vehicle_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto bytes = std::as_bytes(std::span<const std::uint8_t>(data, size));
  auto doc = quillfen::recording::packet::pickle::decode(bytes);
  if (doc) {
    // Every handle in the document must point at something that exists.
    const auto check = [&](const quillfen::recording::packet::pickle::Value& v) {
      using quillfen::recording::packet::pickle::Kind;
      switch (v.kind) {
        case Kind::text: case Kind::bytes: case Kind::global:
          if (v.index >= doc->strings.size()) std::abort();
          break;
        case Kind::tuple: case Kind::list: case Kind::dict: case Kind::set: case Kind::object:
          if (v.index >= doc->containers.size()) std::abort();
          break;
        default:
          break;
      }
    };
    check(doc->root);
    for (const auto& items : doc->containers) {
      for (const auto& v : items) check(v);
    }
  }
  // The arguments, by the decoding that keeps what it can (the strict one is that
  // decoding plus a verdict): a pickle that does not decode leaves nothing to keep.
  quillfen::recording::packet::BasePlayerCreateArgs kept;
  (void)quillfen::recording::packet::read_base_player_create_args(bytes, kept);
  if (!doc && (kept.account_database_ids || kept.players_battle_categories_ids)) std::abort();
  // A vehicle list is read from a pickle that decodes, one player per entry.
  auto list = quillfen::recording::packet::decode_vehicle_list(bytes);
  if (list && (!doc || !list->players || list->players->size() != doc->items_of(doc->root).size())) {
    std::abort();
  }
  return 0;
}
