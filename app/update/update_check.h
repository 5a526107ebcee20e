// The run's one update check: fetch the manifest, read it, compare versions.
#pragma once

#include <string>

#include "app/update/manifest.h"

namespace quillfen::update {

// Fetches the manifest from the URL of the setting QUILLFEN_MANIFEST_URL
// (config::manifest_url_setting) through the library's quillfen_http_get
// (blocking, 3 s limit; no request at all while the URL is empty, which is not
// configured), reads it and sets update_available when its version is above the
// program's own. A successful check is also
// published as the process-wide record (update_record.h). Failures are silent:
// they only set `failed` and `error` in the result.
UpdateInfo check_for_update();

// The same with an explicit manifest URL.
UpdateInfo check_for_update_at(const std::string& url);

}  // namespace quillfen::update
