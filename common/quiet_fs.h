// File-system questions and removals whose failure means "no" or "nothing to do":
// the front end asks them of paths the game or the player may delete at any time.
#pragma once

#include "common/utf16.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace quillfen::files {

inline bool directory_exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_directory(p, ec);
}

inline bool regular_file_exists(const std::filesystem::path& p) {
  std::error_code ec;
  return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// Removes a file (or an empty folder); an empty path or a file already gone is no
// failure worth a word.
inline void remove_quietly(const std::filesystem::path& p) {
  std::error_code ec;
  if (!p.empty()) std::filesystem::remove(p, ec);
}

// The last part of a path as UTF-8 bytes, as the game's folder names are compared.
// It never throws: a Windows name may hold a surrogate without its pair, which
// path::u8string refuses with an exception; here it keeps its three-byte form.
inline std::string utf8_name(const std::filesystem::path& p) {
#ifdef _WIN32
  return unicode::utf16_to_utf8(std::wstring_view(p.filename().native()),
                                unicode::LoneSurrogates::keep);
#else
  return p.filename().native();  // the bytes the folder holds
#endif
}

}  // namespace quillfen::files
