// The overlay's palette and the rules that colour a cell by its value. Colours are
// plain RGB triples here; the painter turns them into COLORREFs.
#pragma once

#include <cstdint>
#include <optional>

#include "app/config/config_members.h"

namespace quillfen::overlay {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace palette {
inline constexpr Rgb background{32, 32, 32};
inline constexpr Rgb white{255, 255, 255};
inline constexpr Rgb red{255, 68, 68};
inline constexpr Rgb green{102, 187, 106};
inline constexpr Rgb blue{79, 195, 247};
inline constexpr Rgb purple{181, 107, 255};
inline constexpr Rgb staff{102, 204, 255};
inline constexpr Rgb yellow{255, 255, 0};
inline constexpr Rgb message_grey{204, 204, 204};
inline constexpr Rgb missing_grey{187, 187, 187};
inline constexpr Rgb tank_grey{221, 221, 221};
inline constexpr Rgb separator{51, 51, 51};
inline constexpr Rgb platoon_placeholder{122, 177, 255};
// The title row's streamer-mode marker: a colour no cell uses, so it reads as a
// state of the overlay, not of a player.
inline constexpr Rgb streamer_marker{255, 152, 0};
// The roster at once: the statistics cells while their numbers are on the way.
inline constexpr Rgb statistics_placeholder{118, 118, 118};
}  // namespace palette

// Which colours say good and bad. The standard scheme is red to green to blue to
// purple; red and green are the pair that red-green colour blindness cannot tell
// apart, so the colour-blind scheme says bad in orange and good in blues of two
// lightnesses and a pink purple, with white between them. config.json stores it;
// colour_scheme_state.h says which one is in use.
using config::ColourScheme;

// The colours that carry a judgement, by scheme. Everything that says good or bad
// (the value rules below, battle results, the players met before, the history page)
// takes its colours from here, never from `palette::` directly.
struct Palette {
  // The bands of the value rules, worst to best; `plain` is the unremarkable one.
  Rgb worst, plain, good, better, best;
  // A battle's result.
  Rgb victory, defeat, draw;
  // A player met before, mostly as a team mate or mostly as an enemy.
  Rgb mostly_with, mostly_against;
  // Something went wrong: statistics that failed, an error in the status line.
  // Testers keep palette::red in every scheme: theirs is a mark of who the player
  // is, not a judgement, and red stays further from the test tanks' yellow beside
  // it than the colour-blind orange does for a red-green colour-blind reader.
  Rgb failure;
};

const Palette& palette_of(ColourScheme scheme);

// A colour pushed towards the window's background, for numbers that are not
// this battle's own (remembered from an earlier one).
Rgb dimmed(Rgb colour);

// HSV (hue in degrees, saturation and value in 0..1) to RGB, channels rounded.
Rgb hsv_to_rgb(float hue, float saturation, float value);

// The animated colour of very experienced players and special names: one turn of
// the hue every 3.6 s of `tick_ms` (a millisecond tick count).
Rgb rainbow_colour(std::uint32_t tick_ms);

// The value rules, each in the bands of `palette`.
Rgb battles_colour(std::uint32_t battles, std::uint32_t tick_ms, const Palette& palette);
Rgb win_rate_colour(std::optional<float> win_rate, const Palette& palette);
Rgb avg_damage_colour(std::optional<float> avg_damage, const Palette& palette);

}  // namespace quillfen::overlay
