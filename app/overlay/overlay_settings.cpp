#include "app/overlay/overlay_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace quillfen::overlay {

namespace {
float step(float value, int direction, float by, float low, float high) {
  if (direction < 0) value -= by;
  if (direction > 0) value += by;
  return std::clamp(value, low, high);
}

int font_height(int points, float scale) {
  const long h = std::lroundf(static_cast<float>(points) * scale);
  return h == 0 ? -1 : static_cast<int>(h);
}

std::optional<float> finite_clamped(const minjson::Value& root, std::string_view key, float low,
                                    float high) {
  const minjson::Object* positions = root.find_object("overlay_positions");
  if (positions == nullptr) return std::nullopt;
  const auto it = positions->find(key);
  if (it == positions->end() || !it->second.is_number()) return std::nullopt;
  const double x = it->second.as_number();
  if (!std::isfinite(x)) return std::nullopt;
  return static_cast<float>(std::clamp(x, static_cast<double>(low), static_cast<double>(high)));
}

// Truncation toward zero of a stored coordinate, saturated to int.
int coordinate(double x) {
  const double t = std::trunc(x);
  if (!(t > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (!(t < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(t);
}
}  // namespace

float step_opacity(float opacity, int direction) {
  return step(opacity, direction, kOpacityStep, kMinOpacity, kMaxOpacity);
}

float step_scale(float scale, int direction) {
  return step(scale, direction, kScaleStep, kMinScale, kMaxScale);
}

unsigned char opacity_alpha(float opacity) {
  return static_cast<unsigned char>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
}

float layout_scale(float scale, int dpi) {
  return dpi >= 1 ? scale * (static_cast<float>(dpi) / 96.0f) : scale;
}

int scaled(int n, float scale) {
  return static_cast<int>(std::lroundf(static_cast<float>(n) * scale));
}

int title_font_height(float scale) { return font_height(-16, scale); }
int body_font_height(float scale) { return font_height(-15, scale); }

std::optional<int> parse_config_int(std::string_view text) {
  std::size_t i = 0;
  auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  while (i < text.size() && space(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  bool digits = false;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    digits = true;
    value = value * 10 + (text[i] - '0');
    if (value > std::int64_t{1} << 32) return std::nullopt;
  }
  if (!digits) return std::nullopt;
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

std::string encode_display_fields(const DisplayFields& f) {
  std::string out;
  for (bool b : {f.show_nick, f.show_tank, f.show_battles, f.show_win_rate, f.show_avg_damage,
                 f.smart_mode, f.show_averages}) {
    out.push_back(b ? '1' : '0');
  }
  return out;
}

void apply_display_fields(std::string_view stored, DisplayFields& f) {
  if (stored.size() < 5) return;
  bool* flags[] = {&f.show_nick,       &f.show_tank,  &f.show_battles, &f.show_win_rate,
                   &f.show_avg_damage, &f.smart_mode, &f.show_averages};
  for (std::size_t i = 0; i < stored.size() && i < 7; ++i) *flags[i] = stored[i] == '1';
}

void apply_display_bits(unsigned bits, DisplayFields& f) {
  f.show_nick = (bits & 1u) != 0;
  f.show_tank = (bits & 2u) != 0;
  f.show_battles = (bits & 4u) != 0;
  f.show_win_rate = (bits & 8u) != 0;
  f.show_avg_damage = (bits & 16u) != 0;
  f.show_averages = (bits & 32u) != 0;
}

std::optional<float> stored_opacity(const minjson::Value& root) {
  return finite_clamped(root, "opacity", kMinOpacity, kMaxOpacity);
}

std::optional<float> stored_scale(const minjson::Value& root) {
  return finite_clamped(root, "scale", kMinScale, kMaxScale);
}

StoredPosition stored_position(const minjson::Value& root, std::string_view key) {
  StoredPosition out;
  const minjson::Object* positions = root.find_object("overlay_positions");
  if (positions == nullptr) return out;
  const auto it = positions->find(key);
  if (it == positions->end() || !it->second.is_object()) return out;
  if (auto x = it->second.find_number("x")) out.x = coordinate(*x);
  if (auto y = it->second.find_number("y")) out.y = coordinate(*y);
  return out;
}

std::optional<bool> stored_bold(const minjson::Value& root) {
  const std::string* style = root.find_string("font_style");
  if (style == nullptr) return std::nullopt;
  return *style != "normal";
}

std::optional<std::string> stored_string(const minjson::Value& root, std::string_view key) {
  if (const std::string* s = root.find_string(key)) return *s;
  return std::nullopt;
}

}  // namespace quillfen::overlay
