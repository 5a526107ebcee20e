/*
 * Looks the variable up afresh on every call; the optional result tells an unset variable from an
 * empty one.
 */
#include "app/config/release_settings.h"

#include "common/environment.h"

#include <quillfen/build_settings.h>

namespace quillfen::config {

std::string release_setting(std::string_view name, const char* built_in) {
  if (auto value = environment_utf8(name)) return *value;
  return built_in;
}

std::string manifest_url_setting() {
  return release_setting("QUILLFEN_MANIFEST_URL", build_settings::manifest_url);
}

}  // namespace quillfen::config
