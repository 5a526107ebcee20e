// The remote version manifest (version.json) and what one update check learns.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quillfen::update {

struct NickReplacement {
  std::string original;     // UTF-8, never empty
  std::string replacement;  // UTF-8, may be empty (then nothing is replaced)
};

struct BlockedUser {
  std::uint64_t account_id = 0;  // never 0
  std::string reason;            // UTF-8; an empty reason blocks nothing
};

// One publisher's lists, each in manifest order.
struct PublisherLists {
  std::vector<NickReplacement> replacements;
  std::vector<BlockedUser> blocked;
};

struct UpdateInfo {
  std::string version;
  std::string download_url;
  std::string changelog_ru;
  std::string changelog_en;
  std::string changelog_uk;
  bool update_available = false;
  bool failed = false;
  std::string error;  // why the check failed; empty on success
  // By the publisher's key in the manifest (config::PublisherRow::manifest_key);
  // a publisher the manifest lists nothing for has no entry.
  std::map<std::string, PublisherLists, std::less<>> lists;
};

// Failure texts kept in UpdateInfo::error.
inline constexpr std::string_view kNetworkError = "Network error";
inline constexpr std::string_view kNotConfigured = "No manifest URL configured";
inline constexpr std::string_view kInvalidJson = "Invalid JSON structure";
inline constexpr std::string_view kRootNotObject = "JSON root is not an object";
inline constexpr std::string_view kMissingVersion = "Missing version field";
inline constexpr std::string_view kParseErrorPrefix = "JSON parse error: ";

// Reads the manifest's members into an UpdateInfo. On failure `failed` is set,
// `error` says why and no list is filled. Members of the wrong JSON type count as
// absent; list elements that are not objects are skipped. update_available is left
// false: comparing versions is the caller's step. Never throws.
UpdateInfo parse_manifest(std::string_view text);

}  // namespace quillfen::update
