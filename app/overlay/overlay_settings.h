// The overlay's settings as values: what config.json holds for it, the steps of
// opacity and scale, the display-field flags and the scaled lengths. No I/O here;
// callers pass the parsed config.json root (or nothing when it could not be read).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/minjson/value.h"
#include "app/overlay/team_table.h"

namespace quillfen::overlay {

inline constexpr float kDefaultOpacity = 0.92f;
inline constexpr float kMinOpacity = 0.3f, kMaxOpacity = 1.0f, kOpacityStep = 0.05f;
inline constexpr float kDefaultScale = 1.0f;
inline constexpr float kMinScale = 0.5f, kMaxScale = 2.0f, kScaleStep = 0.1f;

// A step below 0 goes down, above 0 up, 0 keeps the value; the result is clamped.
float step_opacity(float opacity, int direction);
float step_scale(float scale, int direction);
// The window alpha of an opacity (0.92 gives 234).
unsigned char opacity_alpha(float opacity);

// The factor every overlay length is drawn at: the player's scale times the
// window's DPI / 96 (a DPI below 1 counts as 96). Exactly `scale` at 96 DPI.
float layout_scale(float scale, int dpi);
// n × scale rounded half away from zero, in single precision.
int scaled(int n, float scale);
// Font heights: negative (character height), never 0.
int title_font_height(float scale);
int body_font_height(float scale);

// A decimal integer as the C library reads one: leading blanks and one sign, digits
// up to the first other character; nothing without digits or beyond 32 bits.
std::optional<int> parse_config_int(std::string_view text);

// Seven '0'/'1': nick, tank, battles, win rate, average damage, smart, averages.
std::string encode_display_fields(const DisplayFields& fields);
// Applies a stored text of five or more characters (a sixth sets smart mode, a
// seventh the averages); shorter texts change nothing.
void apply_display_fields(std::string_view stored, DisplayFields& fields);
// Bits 0..5 of a settings message: nick, tank, battles, win rate, damage, averages.
void apply_display_bits(unsigned bits, DisplayFields& fields);

// Readers of the overlay's keys in a parsed config.json root; absent, wrongly
// typed or non-finite values give nothing (the caller keeps its default).
std::optional<float> stored_opacity(const minjson::Value& root);
std::optional<float> stored_scale(const minjson::Value& root);
struct StoredPosition {
  std::optional<int> x, y;
};
// key "left" (allies window: left edge, top) or "right" (enemies: right edge, top).
StoredPosition stored_position(const minjson::Value& root, std::string_view key);
// font_style: bold unless the stored text is exactly "normal"; nothing when absent.
std::optional<bool> stored_bold(const minjson::Value& root);
std::optional<std::string> stored_string(const minjson::Value& root, std::string_view key);

}  // namespace quillfen::overlay
