// The overlay's settings as values: the steps of opacity and scale and the scaled
// lengths. What config.json holds is read by config_members alone; no I/O here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/config/config_members.h"

namespace quillfen::overlay {

using config::kDefaultOpacity;
using config::kMaxOpacity;
using config::kMinOpacity;
inline constexpr float kOpacityStep = 0.05f;
using config::kDefaultScale;
using config::kMaxScale;
using config::kMinScale;
inline constexpr float kScaleStep = 0.1f;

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

// A stored window position (either coordinate may be missing).
using StoredPosition = config::StoredPoint;

}  // namespace quillfen::overlay
