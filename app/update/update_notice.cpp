#include "app/update/update_notice.h"

#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "common/utf16.h"

#include <string_view>

namespace quillfen::update {

namespace {

// The manifest is UTF-8 and may hold anything; malformed sequences become U+FFFD
// instead of being dropped, so the user still sees that something is there.
std::wstring widen_utf8(std::string_view text) {
  return unicode::utf8_to_utf16<std::wstring>(text, unicode::IllFormed::byte_by_byte);
}

}  // namespace

std::vector<std::wstring> update_notice_lines(const UpdateInfo& info) {
  if (!info.update_available) return {};
  const std::wstring rule(40, L'=');
  std::vector<std::wstring> lines{
      L"", rule, i18n::localized_with(i18n::keys::update_available, L"v" + widen_utf8(info.version))};
  if (!info.download_url.empty()) {
    lines.push_back(i18n::localized_with(i18n::keys::update_download, widen_utf8(info.download_url)));
  }
  lines.push_back(rule);
  lines.push_back(L"");
  return lines;
}

}  // namespace quillfen::update
