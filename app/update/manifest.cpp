#include "app/update/manifest.h"

#include "app/config/publishers.h"

#include <exception>
#include <optional>

#include "app/minjson/minjson.h"

namespace quillfen::update {

namespace {

std::string string_member(const minjson::Value& object, std::string_view name) {
  const std::string* text = object.find_string(name);
  return text ? *text : std::string();
}

// 2^64: every double below it and at least 1 truncates to a valid account id.
constexpr double kAccountIdLimit = 18446744073709551616.0;

// The number's integer part, or 0 (dropped) when it is not a number or has no
// unsigned 64-bit value: casting a negative or huge double would be undefined.
std::uint64_t account_id_member(const minjson::Value& object) {
  std::optional<double> x = object.find_number("account_id");
  // The comparisons are negated so that NaN, which fails both of them, is refused too. 0.9 gives
  // 0, 44.9 passes and is cut to 44, and 2^64 itself is refused.
  if (!x || !(*x >= 1.0) || !(*x < kAccountIdLimit)) return 0;
  return static_cast<std::uint64_t>(*x);
}

// Each publisher's list of the section `member`, into the member of its
// PublisherLists that `list_of` names.
template <typename Entry, typename Read>
void read_lists(const minjson::Value& root, std::string_view member, UpdateInfo& info,
                std::vector<Entry> PublisherLists::*list_of, Read read_entry) {
  const minjson::Value* section = root.find(member);
  if (!section || !section->is_object()) return;
  for (const config::PublisherRow* publisher : config::kPublisherRows) {
    const minjson::Array* elements = section->find_array(publisher->manifest_key);
    if (!elements) continue;
    std::vector<Entry>& list = info.lists[std::string(publisher->manifest_key)].*list_of;
    for (const minjson::Value& element : *elements) {
      if (!element.is_object()) continue;
      if (std::optional<Entry> entry = read_entry(element)) list.push_back(std::move(*entry));
    }
  }
}

UpdateInfo failure(std::string_view error) {
  UpdateInfo info;
  info.failed = true;
  info.error = error;
  return info;
}

UpdateInfo read_manifest(std::string_view text) {
  std::optional<minjson::Value> root = minjson::parse(text);
  if (!root) return failure(kInvalidJson);
  if (!root->is_object()) return failure(kRootNotObject);
  const std::string* version = root->find_string("version");
  if (!version) return failure(kMissingVersion);

  UpdateInfo info;
  info.version = *version;
  info.download_url = string_member(*root, "download_url");
  info.changelog_ru = string_member(*root, "changelog_ru");
  info.changelog_en = string_member(*root, "changelog_en");
  info.changelog_uk = string_member(*root, "changelog_uk");

  read_lists(*root, "nick_replacements", info, &PublisherLists::replacements,
             [](const minjson::Value& e) -> std::optional<NickReplacement> {
               NickReplacement entry{string_member(e, "original"), string_member(e, "replacement")};
               if (entry.original.empty()) return std::nullopt;
               return entry;
             });
  read_lists(*root, "blocked_users", info, &PublisherLists::blocked,
             [](const minjson::Value& e) -> std::optional<BlockedUser> {
               BlockedUser entry{account_id_member(e), string_member(e, "reason")};
               if (entry.account_id == 0) return std::nullopt;
               return entry;
             });
  return info;
}

}  // namespace

UpdateInfo parse_manifest(std::string_view text) {
  try {
    return read_manifest(text);
  } catch (const std::exception& e) {  // out of memory on a huge manifest
    // The result is built afresh, so entries read before the exception are not carried along. The
    // joined text is a temporary that lives until failure() has copied it.
    return failure(std::string(kParseErrorPrefix) + e.what());
  }
}

}  // namespace quillfen::update
