/*
 * Turns the members of a parsed configuration root into bounded settings, and settings back into
 * texts, bits and JSON values. read_overlay_settings fetches the text members through
 * string_member and hands each to its own reader, while the numbers under overlay_positions pass
 * through limited_factor and to_pixel. Unusable input becomes a default or an empty optional
 * rather than an error. The functions share no state, so they can be called in any order.
 */
#include "app/config/config_members.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

namespace quillfen::config {
namespace {

// Unlike std::isspace, this does not depend on the locale and accepts negative char values, which
// non-ASCII bytes can be.
bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A missing, non-numeric or non-finite value yields nothing, which leaves the default to the
// caller; a finite one is pinned to the nearer bound, so a scale of 5 gives 2.0.
std::optional<float> limited_factor(const minjson::Value* value, float low, float high) {
  if (value == nullptr || !value->is_number() || !std::isfinite(value->as_number())) {
    return std::nullopt;
  }
  const double number = value->as_number();
  // Beyond float's range the conversion is undefined; such a value is limited anyway.
  if (number > high) return high;
  if (number < low) return low;
  return std::clamp(static_cast<float>(number), low, high);
}

// The fraction is dropped; a value beyond int's range (which a hand-edited file
// can hold) is pinned to the nearest int instead of being undefined.
int to_pixel(double number) {
  // The negated comparison also catches NaN, which compares false with everything: it returns here
  // and never reaches the cast.
  if (!(number > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (!(number < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(number);
}

StoredPoint read_point(const minjson::Value& positions, std::string_view name) {
  StoredPoint out;
  const minjson::Value* point = positions.find(name);
  if (point == nullptr) return out;
  if (const std::optional<double> x = point->find_number("x")) out.x = to_pixel(*x);
  if (const std::optional<double> y = point->find_number("y")) out.y = to_pixel(*y);
  return out;
}

std::optional<std::string> string_member(const minjson::Value& root, std::string_view name) {
  const std::string* text = root.find_string(name);
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

bool is_settings_member(std::string_view name) {
  constexpr std::string_view members[] = {
      "lang",           "wg_region",          "sort_mode",         "max_nick_chars",
      "display_fields", "font_style",         "overlay_positions", "streamer_mode",
      "wg_application_ids", "lesta_application_ids", "colour_scheme"};
  return std::find(std::begin(members), std::end(members), name) != std::end(members);
}

std::optional<int> parse_config_int(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && is_space(text[i])) ++i;
  bool negative = false;
  // At most one sign is consumed, so "+-3" stops at the '-' and fails the digit check below.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t first_digit = i;
  std::int64_t magnitude = 0;
  // One more than the largest int, because the magnitude of the lowest int, 2147483648, has to
  // pass.
  constexpr std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + 1;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    // Testing after each digit keeps the next multiplication by ten far inside 64 bits, however
    // long the text is.
    if (magnitude > limit) return std::nullopt;
  }
  if (i == first_digit) return std::nullopt;
  const std::int64_t value = negative ? -magnitude : magnitude;
  // A magnitude of 2147483648 passes the loop but fits an int only with a minus sign.
  if (value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

StartupSortMode startup_sort_mode(const std::optional<std::string>& stored) {
  if (!stored) return {kDefaultSortMode, true};
  const std::optional<int> mode = parse_config_int(*stored);
  // Out of range falls back to the default here, whereas overlay_sort_mode limits it: "7" gives 1
  // here and 5 there.
  if (!mode || *mode < kMinSortMode || *mode > kMaxSortMode) return {kDefaultSortMode, false};
  return {*mode, false};
}

int overlay_sort_mode(const std::optional<std::string>& stored) {
  const std::optional<int> mode = stored ? parse_config_int(*stored) : std::nullopt;
  return mode ? std::clamp(*mode, kMinSortMode, kMaxSortMode) : kDefaultSortMode;
}

int limit_nick_chars(int chars) { return std::clamp(chars, kMinNickChars, kMaxNickChars); }

int overlay_max_nick_chars(const std::optional<std::string>& stored) {
  const std::optional<int> chars = stored ? parse_config_int(*stored) : std::nullopt;
  return chars ? limit_nick_chars(*chars) : kMaxNickChars;
}

std::optional<std::string> valid_region(const std::optional<std::string>& stored) {
  if (stored && (*stored == "eu" || *stored == "na" || *stored == "asia")) return stored;
  return std::nullopt;
}

bool bold_font(const std::optional<std::string>& stored) { return !(stored && *stored == "normal"); }

bool streamer_mode(const std::optional<std::string>& stored) { return stored && *stored == "on"; }

std::string_view streamer_mode_text(bool on) { return on ? "on" : "off"; }

ColourScheme colour_scheme(const std::optional<std::string>& stored) {
  return stored && *stored == "colour_blind" ? ColourScheme::colour_blind : ColourScheme::standard;
}

std::string_view colour_scheme_text(ColourScheme scheme) {
  return scheme == ColourScheme::colour_blind ? "colour_blind" : "standard";
}

DisplayFields read_display_fields(const std::optional<std::string>& stored) {
  DisplayFields fields;
  // Five characters are required so that text[0] to text[4] exist; each later index has its own
  // length check.
  if (!stored || stored->size() < 5) return fields;
  const std::string& text = *stored;
  fields.nick = text[0] == '1';
  fields.tank = text[1] == '1';
  fields.battles = text[2] == '1';
  fields.win_rate = text[3] == '1';
  fields.avg_damage = text[4] == '1';
  if (text.size() >= 6) fields.smart = text[5] == '1';
  if (text.size() >= 7) fields.averages = text[6] == '1';
  if (text.size() >= 8) fields.tank_stats = text[7] == '1';
  if (text.size() >= 9) fields.session_line = text[8] == '1';
  if (text.size() >= 10) fields.met_before = text[9] == '1';
  return fields;
}

std::string display_fields_text(const DisplayFields& f) {
  std::string text;
  // The order must match the indices in read_display_fields, or a stored text would switch other
  // fields when read back.
  for (bool on :
       {f.nick, f.tank, f.battles, f.win_rate, f.avg_damage, f.smart, f.averages, f.tank_stats,
        f.session_line, f.met_before}) {
    text.push_back(on ? '1' : '0');
  }
  return text;
}

unsigned display_fields_bits(const DisplayFields& f) {
  unsigned bits = 0;
  int bit = 0;
  // Smart display is skipped, so from averages on a bit is one lower than the character's index:
  // averages is character 6 but bit 5.
  for (bool on : {f.nick, f.tank, f.battles, f.win_rate, f.avg_damage, f.averages, f.tank_stats,
                  f.session_line, f.met_before}) {
    if (on) bits |= 1u << bit;
    ++bit;
  }
  return bits;
}

void apply_display_fields_bits(unsigned bits, DisplayFields& f) {
  int bit = 0;
  // The same order as in display_fields_bits, which keeps the two inverse to each other. Bits
  // above 8 are ignored.
  for (bool* field :
       {&f.nick, &f.tank, &f.battles, &f.win_rate, &f.avg_damage, &f.averages, &f.tank_stats,
        &f.session_line, &f.met_before}) {
    *field = (bits & (1u << bit)) != 0;
    ++bit;
  }
}

OverlayPositions read_overlay_positions(const minjson::Value& root) {
  OverlayPositions out;
  const minjson::Value* positions = root.find("overlay_positions");
  if (positions == nullptr || !positions->is_object()) return out;
  out.opacity = limited_factor(positions->find("opacity"), kMinOpacity, kMaxOpacity);
  out.scale = limited_factor(positions->find("scale"), kMinScale, kMaxScale);
  out.left = read_point(*positions, "left");
  out.right = read_point(*positions, "right");
  return out;
}

minjson::Value overlay_factor_value(float factor) { return minjson::Value(static_cast<double>(factor)); }

minjson::Value overlay_point_value(ScreenPoint point) {
  minjson::Value value(minjson::Object{});
  value.set("x", minjson::Value(static_cast<double>(point.x)));
  value.set("y", minjson::Value(static_cast<double>(point.y)));
  return value;
}

OverlaySettings read_overlay_settings(const minjson::Value& root) {
  OverlaySettings out;
  out.sort_mode = overlay_sort_mode(string_member(root, "sort_mode"));
  out.max_nick_chars = overlay_max_nick_chars(string_member(root, "max_nick_chars"));
  out.fields = read_display_fields(string_member(root, "display_fields"));
  out.bold_font = bold_font(string_member(root, "font_style"));
  const OverlayPositions positions = read_overlay_positions(root);
  // The defaults come in only here, so callers of read_overlay_positions can still tell an absent
  // factor from a stored one. The two points stay optional in the result.
  out.opacity = positions.opacity.value_or(kDefaultOpacity);
  out.scale = positions.scale.value_or(kDefaultScale);
  out.left = positions.left;
  out.right = positions.right;
  return out;
}

}  // namespace quillfen::config
