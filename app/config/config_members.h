// How the members of config.json are read: their valid values, and what an absent
// or invalid value means. Pure functions over what the configuration store yields.
#pragma once

#include "app/minjson/value.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillfen::config {

// The ranges and defaults of the numeric members. Every reader below limits to
// them; the overlay steps its opacity and scale within the same bounds.
inline constexpr int kMinSortMode = 1, kMaxSortMode = 5, kDefaultSortMode = 1;
inline constexpr int kMinNickChars = 3, kMaxNickChars = 24;
inline constexpr float kMinOpacity = 0.3f, kMaxOpacity = 1.0f, kDefaultOpacity = 0.92f;
inline constexpr float kMinScale = 0.5f, kMaxScale = 2.0f, kDefaultScale = 1.0f;

// True for the name of a root member this program has ever written to config.json.
bool is_settings_member(std::string_view name);

// A number stored as text, read like a standard decimal string-to-integer
// conversion: leading whitespace and one sign are accepted and conversion stops at
// the first non-digit, so " 3", "3x" and "+3" all read 3. Nothing for a text
// without leading digits or a value outside the 32-bit range.
std::optional<int> parse_config_int(std::string_view text);

// `sort_mode` at start-up: an absent member means 1 and that "1" is to be stored;
// an invalid text or a number outside 1..5 means 1 and nothing is stored.
struct StartupSortMode {
  int mode = 1;
  bool store_default = false;
};
StartupSortMode startup_sort_mode(const std::optional<std::string>& stored);

// `sort_mode` when the overlay starts: limited to 1..5; unusable text gives 1.
int overlay_sort_mode(const std::optional<std::string>& stored);

// A nickname length as typed or posted, limited to kMinNickChars..kMaxNickChars.
int limit_nick_chars(int chars);

// `max_nick_chars` when the overlay starts: limited to 3..24; unusable text gives 24.
int overlay_max_nick_chars(const std::optional<std::string>& stored);

// `wg_region` when it is exactly "eu", "na" or "asia"; nothing otherwise.
std::optional<std::string> valid_region(const std::optional<std::string>& stored);

// `font_style`: the bold font unless the text is exactly "normal".
bool bold_font(const std::optional<std::string>& stored);

// `streamer_mode`: on exactly when the text is "on"; anything else, and nothing
// stored, is off, so a hand-edited or damaged file never turns it on by accident.
bool streamer_mode(const std::optional<std::string>& stored);
// The text the switch is stored as.
std::string_view streamer_mode_text(bool on);

// Which colours say good and bad (overlay/colours.h holds each scheme's colours).
enum class ColourScheme { standard = 0, colour_blind = 1 };
// `colour_scheme`: colour-blind exactly when the text is "colour_blind"; anything
// else, and nothing stored (every file older than the setting), is standard.
ColourScheme colour_scheme(const std::optional<std::string>& stored);
// The text the scheme is stored as.
std::string_view colour_scheme_text(ColourScheme scheme);

// `display_fields`, eight characters '1' (on) or '0' (off) in this order. The one
// type of these switches: the menus edit it, the overlay draws by it.
struct DisplayFields {
  bool nick = true;
  bool tank = true;
  bool battles = true;
  bool win_rate = true;
  bool avg_damage = true;
  bool smart = false;
  bool averages = true;
  // Statistics in the current tank: the column, and the export asking for them.
  bool tank_stats = false;
  // From the battle history: the session line under the allies' averages, and the
  // cell beside each player met before.
  bool session_line = true;
  bool met_before = true;
  friend bool operator==(const DisplayFields&, const DisplayFields&) = default;
};
// From the defaults: five or more characters set the first five fields, a sixth
// sets smart display, a seventh the averages block, an eighth the tank-statistics
// column, a ninth the session line, a tenth the met-before cell; a character sets
// its field exactly when it is '1'. Four characters or fewer leave every default.
DisplayFields read_display_fields(const std::optional<std::string>& stored);
// Always all ten characters.
std::string display_fields_text(const DisplayFields& fields);
// The bits of the overlay's display-fields message: bit 0 nick, 1 tank, 2 battles,
// 3 win rate, 4 average damage, 5 averages, 6 tank statistics, 7 session line,
// 8 met before (smart display travels on its own).
unsigned display_fields_bits(const DisplayFields& fields);
// Sets the nine fields of those bits; smart display is left as it is.
void apply_display_fields_bits(unsigned bits, DisplayFields& fields);

// A point as pixels; a window placed by it needs whole numbers.
struct ScreenPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};
// A stored window position: each coordinate on its own, since a hand-edited file
// may hold only one of them and the other then keeps its default place.
struct StoredPoint {
  std::optional<int> x, y;
  friend bool operator==(const StoredPoint&, const StoredPoint&) = default;
};
// The members of `overlay_positions`; each is empty when not stored in usable form.
struct OverlayPositions {
  std::optional<float> opacity;  // limited to kMinOpacity..kMaxOpacity
  std::optional<float> scale;    // limited to kMinScale..kMaxScale
  StoredPoint left;
  StoredPoint right;
};
// Reads `overlay_positions` of a config.json root (any value; a root that is not
// an object, or has no such object, gives all members empty).
OverlayPositions read_overlay_positions(const minjson::Value& root);

// What the overlay's stores write: a single-precision factor widened to double
// (0.92f is written as 0.920000), and a point as {"x": .., "y": ..}.
minjson::Value overlay_factor_value(float factor);
minjson::Value overlay_point_value(ScreenPoint point);

// Everything the overlay is drawn with, read from a config.json root (any value:
// what is missing or unusable keeps its default).
struct OverlaySettings {
  int sort_mode = kDefaultSortMode;
  int max_nick_chars = kMaxNickChars;
  DisplayFields fields;
  bool bold_font = true;
  float opacity = kDefaultOpacity;
  float scale = kDefaultScale;
  StoredPoint left;   // allies window: its left edge and top
  StoredPoint right;  // enemies window: its right edge and top
};
OverlaySettings read_overlay_settings(const minjson::Value& root);

}  // namespace quillfen::config
