// Players files come from disk, written by the export or by anything else that
// can write the working folder: any bytes must parse or fail, never crash.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>
#include <string_view>

#include "app/overlay/players_file.h"
#include "app/overlay/team_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = quillfen::overlay::parse_players_text(
      text, [](std::uint32_t id) { return id % 7 == 3; });
  if (parsed.ok) {
    // Everything the painter derives from a parsed file must hold up too. One
    // table per input, its team, sort mode and field choice picked by the input:
    // building all fourteen for every input made large files fourteen times as
    // slow to fuzz, while the choice still reaches every combination.
    const unsigned pick = static_cast<unsigned>(size) + (size > 0 ? data[size - 1] : 0u);
    quillfen::overlay::TextContext context;
    context.max_nick_chars = static_cast<int>(size % 30);
    quillfen::overlay::DisplayFields fields;
    fields.smart = (pick / 14) % 2 == 0;
    fields.tank_stats = (pick / 28) % 2 == 0;
    // Numbers remembered from an earlier fetch (the history's, any time at all) for
    // every other player, taken from the parsed numbers of the next one.
    std::vector<quillfen::overlay::OverlayPlayer> players = parsed.players;
    context.now = static_cast<std::int64_t>(pick) * 86'399 - 3'000'000'000LL;
    for (std::size_t i = 0; i + 1 < players.size(); i += 2) {
      const auto& next = players[i + 1];
      players[i].battles.reset();
      players[i].remembered = quillfen::overlay::RememberedStatistics{
          next.battles, next.win_rate, next.avg_damage,
          next.tank_id ? static_cast<std::int64_t>(*next.tank_id) * -4'000'000'000LL
                       : std::numeric_limits<std::int64_t>::min()};
    }
    (void)quillfen::overlay::build_window_table(players, 1 + static_cast<int>(pick % 2),
                                                static_cast<int>((pick / 2) % 7), fields, context,
                                                static_cast<std::uint32_t>(size) * 977u);
  }
  return 0;
}
