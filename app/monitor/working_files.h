// Names and checks of the files the battle monitor keeps in its working folder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "library/include/quillfen/library.h"

namespace quillfen::monitor {

// First four bytes of every recording data stream, read little-endian.
inline constexpr std::uint32_t kRecordingMagic = QUILLFEN_RECORDING_MAGIC;

// The little-endian 32-bit value of the first four bytes (needs 4 bytes).
std::uint32_t leading_u32(std::span<const unsigned char> bytes);

// A time in 100 ns units since 1601-01-01 UTC as milliseconds in decimal.
std::wstring milliseconds_text(std::uint64_t filetime_ticks);

// Name tests, ASCII letters compared without case.
bool is_captured_recording_name(std::wstring_view name);  // data_*.wotreplay
bool is_players_file_name(std::wstring_view name);        // players_*.json
bool is_temporary_capture_name(std::wstring_view name);   // *.wotreplay.tmp

// Volume serial and file index: the same file reached by two spellings of its path
// has the same identity.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Whether the players file `name` (with `identity`, nullopt when it could not be
// read) is the one to keep, named `keep_name` with `keep_identity`.
bool is_kept_players_file(std::wstring_view name, const std::optional<FileIdentity>& identity,
                          std::wstring_view keep_name,
                          const std::optional<FileIdentity>& keep_identity);

}  // namespace quillfen::monitor
