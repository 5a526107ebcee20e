// config.json is a file the user can edit by hand: whatever it holds, reading the
// settings out of it must give values inside their ranges, and never crash.
#include "app/config/config_members.h"

#include "app/minjson/parse.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Fetches a text the way string_member in config_members.cpp does, so the single readers below see
// the same input as read_overlay_settings.
std::optional<std::string> member(const minjson::Value& root, std::string_view name) {
  const std::string* text = root.find_string(name);
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

// Aborting makes the fuzzer report the input as a crash, and unlike assert it also works when
// NDEBUG is defined.
void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillfen::config;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  (void)parse_config_int(bytes);
  const std::optional<minjson::Value> root = minjson::parse(bytes);
  // Bytes that are not JSON end here, after parse_config_int has already been tried on them.
  if (!root) return 0;

  const int sort = overlay_sort_mode(member(*root, "sort_mode"));
  check(sort >= 1 && sort <= 5);
  const StartupSortMode start = startup_sort_mode(member(*root, "sort_mode"));
  check(start.mode >= 1 && start.mode <= 5);
  const int nick = overlay_max_nick_chars(member(*root, "max_nick_chars"));
  check(nick >= 3 && nick <= 24);
  // Ten characters must come out whatever the length of the stored text.
  check(display_fields_text(read_display_fields(member(*root, "display_fields"))).size() == 10);
  (void)bold_font(member(*root, "font_style"));
  (void)valid_region(member(*root, "wg_region"));
  const ColourScheme scheme = colour_scheme(member(*root, "colour_scheme"));
  check(scheme == ColourScheme::standard || scheme == ColourScheme::colour_blind);

  const OverlayPositions positions = read_overlay_positions(*root);
  // An empty optional is a valid result, so only a present factor is checked.
  if (positions.opacity) check(*positions.opacity >= 0.3f && *positions.opacity <= 1.0f);
  if (positions.scale) check(*positions.scale >= 0.5f && *positions.scale <= 2.0f);
  const OverlaySettings settings = read_overlay_settings(*root);
  // The combined reader must agree with the single readers on the same root.
  check(settings.sort_mode == sort && settings.max_nick_chars == nick);
  // Defaults are filled in by now, so these bounds hold unconditionally.
  check(settings.opacity >= kMinOpacity && settings.opacity <= kMaxOpacity);
  check(settings.scale >= kMinScale && settings.scale <= kMaxScale);
  return 0;
}
