// The release's own values that the front end reads itself (scripts/release.sh
// passes them to the build): a build-time default, the CMake cache value of the
// same name, that the environment variable of the same name replaces at run time.
// A variable that is set wins even when it is empty, so that a test or a player
// can switch a built-in value off. The library reads its own settings by the same
// rule; what it will do with them (tester marks) is asked of its context.
#pragma once

#include <string>
#include <string_view>

namespace quillfen::config {

// The environment variable `name` (ASCII) when it is set, even to nothing; else
// `built_in`. UTF-8.
std::string release_setting(std::string_view name, const char* built_in);

// QUILLFEN_MANIFEST_URL: URL of version.json. Empty: no update check.
std::string manifest_url_setting();

}  // namespace quillfen::config
