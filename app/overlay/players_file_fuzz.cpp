// Players files come from disk, written by the export or by anything else that
// can write the working folder: any bytes must parse or fail, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/overlay/players_file.h"
#include "app/overlay/team_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = quillfen::overlay::parse_players_text(
      text, [](std::uint32_t id) { return id % 7 == 3; });
  if (parsed.ok) {
    // Everything the painter derives from a parsed file must hold up too.
    quillfen::overlay::TextContext context;
    context.max_nick_chars = static_cast<int>(size % 30);
    for (int team : {1, 2}) {
      for (int mode = 0; mode <= 6; ++mode) {
        quillfen::overlay::DisplayFields fields;
        fields.smart = mode % 2 == 0;
        fields.tank_stats = mode % 3 == 0;
        (void)quillfen::overlay::build_window_table(parsed.players, team, mode, fields, context,
                                                    static_cast<std::uint32_t>(size) * 977u);
      }
    }
  }
  return 0;
}
