// The release's own values that the front end reads itself (scripts/release.sh
// passes them to the build): a build-time default, the CMake cache value of the
// same name, that the environment variable of the same name replaces at run time.
// A variable that is set wins even when it is empty, so that a test or a player
// can switch a built-in value off. The library reads its settings by the same
// rule, and where the front end tells the player what the library will do with
// one (tester marks), both must come to the same answer.
#pragma once

#include <string>
#include <string_view>

namespace quillfen::config {

// The environment variable `name` (ASCII) when it is set, even to nothing; else
// `built_in`. UTF-8.
std::string release_setting(std::string_view name, const char* built_in);

// QUILLFEN_MANIFEST_URL: URL of version.json. Empty: no update check.
std::string manifest_url_setting();

// Whether QUILLFEN_TANKS_DB_BASE names a base for the tank lists, as the library
// decides it: the library drops one trailing slash before it builds the file URLs,
// so a lone "/" names none.
bool tanks_db_base_configured();

}  // namespace quillfen::config
