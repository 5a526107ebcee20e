/*
 * Looks up the contact settings and builds the credits texts from them. Nothing is cached: each
 * call reads the environment again, and one helper decides between the variable and the built-in
 * value.
 */
#include <windows.h>

#include <vector>

#include "app/config/release_settings.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/shell/credits_settings.h"
#include "quillfen/build_settings.h"

namespace quillfen::shell {

namespace {
// The environment variable when set and not empty, else the build-time value.
std::wstring setting(const wchar_t* name, const char* build_default) {
  // With no buffer the call returns the size including the terminator: 0 when unset, 1 when empty,
  // so only a size above 1 carries text.
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size > 1) {
    std::vector<wchar_t> value(size);
    const DWORD len = ::GetEnvironmentVariableW(name, value.data(), size);
    // On success the length excludes the terminator. A result of size or more means the value grew
    // between the two calls, and the default is used.
    if (len > 0 && len < size) return std::wstring(value.data(), len);
  }
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, build_default, -1, nullptr, 0);
  // The count includes the terminator, so 1 is an empty default and 0 a failed conversion.
  if (n <= 1) return {};
  std::wstring out(static_cast<std::size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, build_default, -1, out.data(), n);
  out.resize(static_cast<std::size_t>(n - 1));
  return out;
}
}  // namespace

std::wstring author_info_text(std::wstring_view sentence) {
  std::wstring text(sentence);
  const struct {
    std::wstring_view slot;
    std::wstring value;
  } slots[] = {
      {L"{telegram}", setting(L"QUILLFEN_AUTHOR_TELEGRAM", build_settings::author_telegram)},
      {L"{discord}", setting(L"QUILLFEN_AUTHOR_DISCORD", build_settings::author_discord)},
  };
  for (const auto& s : slots) {
    // The search resumes after the inserted value, so a value containing its own slot text cannot
    // loop for ever.
    for (std::size_t at = text.find(s.slot); at != std::wstring::npos;
         at = text.find(s.slot, at + s.value.size())) {
      text.replace(at, s.slot.size(), s.value);
    }
  }
  return text;
}

std::vector<std::wstring> author_info_lines() {
  const std::wstring telegram =
      setting(L"QUILLFEN_AUTHOR_TELEGRAM", build_settings::author_telegram);
  const std::wstring discord = setting(L"QUILLFEN_AUTHOR_DISCORD", build_settings::author_discord);
  if (!telegram.empty() && !discord.empty()) {
    return {author_info_text(i18n::localized(i18n::keys::about_author_info))};
  }
  std::vector<std::wstring> lines{i18n::localized(i18n::keys::about_author_plain)};
  if (!telegram.empty()) lines.push_back(L"Telegram: " + telegram);
  if (!discord.empty()) lines.push_back(L"Discord: " + discord);
  return lines;
}

std::wstring channel_url() {
  return setting(L"QUILLFEN_CHANNEL_URL", build_settings::channel_url);
}

}  // namespace quillfen::shell
