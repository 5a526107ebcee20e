// What the battle history adds to the tables: the author's session so far, under the
// allies' averages, and a cell beside each player the author met before.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/overlay/colours.h"

namespace quillfen::overlay {

// The author's battles since the program started (those with a known result).
struct SessionSummary {
  int battles = 0;
  int wins = 0;
  std::optional<std::int64_t> avg_damage;  // none when no battle told its damage
  friend bool operator==(const SessionSummary&, const SessionSummary&) = default;
};

// The author's past battles with (same team) and against one player.
struct MetBefore {
  std::uint32_t account_id = 0;
  int with_battles = 0, with_wins = 0;
  int against_battles = 0, against_wins = 0;
  std::int64_t last_started_at = 0;  // Unix seconds
  friend bool operator==(const MetBefore&, const MetBefore&) = default;
};

// "Session: 7 battles, 57 % wins, 1,820 damage" in the current language; the share
// of wins rounded to whole percent.
std::wstring session_text(const SessionSummary& session);
// Fills a text's "{battles}", "{wins}" and "{average}" slots with the session's.
std::wstring with_session_slots(std::wstring text, const SessionSummary& session);

struct MetBeforeCell {
  std::u16string text;  // empty: never met
  Rgb colour;
  friend bool operator==(const MetBeforeCell&, const MetBeforeCell&) = default;
};
// "3× 04.01": the battles met and the day of the last one in local time
// (`utc_offset_s` east of UTC); in streamer mode the day is left out, since a date
// tells viewers when the streamer played whom. Mostly with in `mostly_with`, mostly
// against in `mostly_against`, as often each way in the plain colour.
MetBeforeCell met_before_cell(const MetBefore& met, bool streamer_mode, std::int32_t utc_offset_s,
                              const Palette& palette);

}  // namespace quillfen::overlay
