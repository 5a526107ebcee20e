// The history page: one self-contained HTML file (inline style and SVG, no script,
// nothing fetched from elsewhere) in the current language, from the author's
// battles. Pure: the caller reads the store and writes the file (page_file.h).
#pragma once

#include "app/history/author_battles.h"
#include "app/history_page/page_figures.h"
#include "app/overlay/colours.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quillfen::history_page {

struct PageOptions {
  overlay::ColourScheme scheme = overlay::ColourScheme::standard;
  FigureTimes times;
  // The history's session start (the file clock's ticks): its archives make the
  // page's session. None before the history has started.
  std::optional<std::int64_t> session_since_ticks;
};

// `battles` are the author's, in start order.
std::string history_page_html(const battle_history::HistoryAuthor& author,
                              std::span<const battle_history::AuthorBattle> battles,
                              const PageOptions& options);

// The colour of a win rate and of an average damage on the page, by the overlay's
// bands, in the scheme's colours.
overlay::Rgb win_rate_band(const overlay::Palette& p, double win_rate);
overlay::Rgb damage_band(const overlay::Palette& p, double average_damage);

// The page's chart areas are filled with this, which nothing else on it uses.
inline constexpr overlay::Rgb kPlotColour{42, 42, 46};

}  // namespace quillfen::history_page
