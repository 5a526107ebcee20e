// Names and checks of the files the battle monitor keeps in its working folder.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillfen::monitor {

// First four bytes of every recording data stream, read little-endian.
inline constexpr std::uint32_t kRecordingMagic = 0x12345678;

// The little-endian 32-bit value of the first four bytes (needs 4 bytes).
std::uint32_t leading_u32(std::span<const unsigned char> bytes);

// A time in 100 ns units since 1601-01-01 UTC as milliseconds in decimal.
std::wstring milliseconds_text(std::uint64_t filetime_ticks);

// Name tests, ASCII letters compared without case.
bool is_captured_recording_name(std::wstring_view name);  // data_*.wotreplay
bool is_players_file_name(std::wstring_view name);        // players_*.json
bool is_temporary_capture_name(std::wstring_view name);   // *.wotreplay.tmp

}  // namespace quillfen::monitor
