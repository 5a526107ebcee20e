/*
 * Fetches a manifest, parses it and compares its version with the built-in one; failures come back
 * inside the returned UpdateInfo. An early return leaves the process-wide record as it was.
 */
#include "app/update/update_check.h"

#include <memory>

#include "app/config/release_settings.h"
#include "app/update/update_record.h"
#include "app/update/version.h"
#include "quillfen/net.h"

namespace quillfen::update {

namespace {

struct LibraryStringFree {
  void operator()(char* text) const { quillfen_http_free_string(text); }
};

}  // namespace

UpdateInfo check_for_update_at(const std::string& url) {
  if (url.empty()) {
    // No manifest configured (a build without a release's settings): nothing to ask.
    UpdateInfo info;
    info.failed = true;
    info.error = kNotConfigured;
    return info;
  }
  std::unique_ptr<char, LibraryStringFree> body(quillfen_http_get(url.c_str()));
  if (!body) {
    UpdateInfo info;
    info.failed = true;
    info.error = kNetworkError;
    return info;
  }
  const std::string text(body.get());
  body.reset();

  UpdateInfo info = parse_manifest(text);
  if (info.failed) return info;
  // Must be set before publishing, because the record keeps its own copy. A manifest that is not
  // newer is published too, so its lists still apply.
  info.update_available = compare_versions(info.version, built_in_version()) > 0;
  publish_update_info(info);
  return info;
}

UpdateInfo check_for_update() { return check_for_update_at(config::manifest_url_setting()); }

}  // namespace quillfen::update
