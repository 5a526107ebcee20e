#include "app/monitor/working_files.h"

namespace quillfen::monitor {

namespace {
wchar_t fold(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool starts_with_folded(std::wstring_view s, std::wstring_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (fold(s[i]) != prefix[i]) return false;
  }
  return true;
}

std::wstring folded(std::wstring_view s) {
  std::wstring out(s);
  for (wchar_t& c : out) c = fold(c);
  return out;
}

bool ends_with_folded(std::wstring_view s, std::wstring_view suffix) {
  return s.size() >= suffix.size() && starts_with_folded(s.substr(s.size() - suffix.size()), suffix);
}
}  // namespace

std::uint32_t leading_u32(std::span<const unsigned char> b) {
  return static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
         static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
}

std::wstring milliseconds_text(std::uint64_t filetime_ticks) {
  return std::to_wstring(filetime_ticks / 10000);
}

bool is_captured_recording_name(std::wstring_view name) {
  return starts_with_folded(name, L"data_") && ends_with_folded(name, L".wotreplay");
}

bool is_players_file_name(std::wstring_view name) {
  return starts_with_folded(name, L"players_") && ends_with_folded(name, L".json");
}

bool is_temporary_capture_name(std::wstring_view name) {
  return ends_with_folded(name, L".wotreplay.tmp");
}

bool is_kept_players_file(std::wstring_view name, const std::optional<FileIdentity>& identity,
                          std::wstring_view keep_name,
                          const std::optional<FileIdentity>& keep_identity) {
  // Two known identities decide, whatever the spelling of the paths.
  if (identity && keep_identity) return identity == keep_identity;
  // One of them could not be read: a purge must not delete the file it keeps for
  // that, so the names decide (the same folder, letter case aside).
  return !keep_name.empty() && name.size() == keep_name.size() &&
         starts_with_folded(name, folded(keep_name));
}

}  // namespace quillfen::monitor
