// The two readers of the recording stream (data.wotreplay).
//
// Layout, all integers little-endian:
//   header   magic 0x12345678 (u32) | 4 skipped bytes | header length H (u32) |
//            n1 (u8) | n1 skipped bytes | n2 (u8) | header text (n2 bytes) |
//            1 skipped byte, absent when H is exactly 2 + n1 + n2
//   packet*  payload length L (u32) | type (u32) | word (u32) | payload (L bytes)
// Payloads are decoded by packet::decode_payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "quillfen/library.h"
#include "library/src/recording/byte_source.h"
#include "library/src/recording/decoded_stream.h"
#include "library/src/recording/result.h"

namespace quillfen::recording {

inline constexpr std::uint32_t kRecordingMagic = QUILLFEN_RECORDING_MAGIC;

// Game versions up to 6.x end the header right after its text; later ones add one
// byte. Both state the header's length (after its first 12 bytes) at offset 8, so a
// length of exactly 2 + n1 + n2 marks the short header. Writers that leave that word
// zero get the long one. `data` holds at least the 12 fixed bytes.
std::size_t header_trailer_size(std::span<const std::byte> data, std::size_t n1,
                                std::size_t n2);

// The arena-update method ids of the game version that the header text names
// ("6.8.0", "10.4.5_apple"). Version 4 sends its arena updates under method 43,
// version 6 the roster under 46; every other text, known or not, gets
// packet::kArenaUpdateMethodMask.
std::uint64_t arena_update_methods(std::string_view header_text);

// How that version writes its arena updates: version 4 pickles them, every other
// text gets the UpdateArena message.
packet::RosterEncoding roster_encoding(std::string_view header_text);

// The major version that the header text starts with, when it starts with digits.
std::optional<unsigned> header_major_version(std::string_view header_text);

// Reads the whole stream from `source` and fails on any problem: bad magic, short
// header, header text that is not UTF-8, a packet cut short after its length word,
// or any payload that does not decode. Running out of data at or inside a packet's
// length word ends the packet list successfully. Memory grows only as bytes actually
// arrive, whatever length a packet declares. The failure's text is for logs, tests
// and recording_dump; for a refused packet it reads "packet N (type T): reason", N
// counted from 0 in stream order. Never throws.
Result<DecodedStream> read_recording_strict(ByteSource& source);

// The strict reader over a file; fails when the file cannot be opened.
Result<DecodedStream> read_recording_strict(const std::filesystem::path& path);

// Reads what it can from the complete file contents. Fails only with
// "failed to fill whole buffer" (shorter than the header says) or
// "invalid magic in data.wotreplay". A packet whose payload does not decode is kept
// as an unknown packet of its type, except a type-0 packet whose author nickname was
// read: it keeps the nickname and whatever account ids its arguments gave, with
// arguments_problem saying what failed. A packet cut short by the end of the data is
// dropped and ends the list. Never throws.
Result<DecodedStream> read_recording_lenient(std::span<const std::byte> data);

// The lenient reader over a whole file: the same result as read_whole_file followed by
// the reader above, with the packets taken apart as the file's bytes arrive. The
// failure carries the system's own error text when the file cannot be read.
Result<DecodedStream> read_recording_lenient(const std::filesystem::path& path);

// Reads a whole file into memory; the failure carries the system's own error text.
Result<std::vector<std::byte>> read_whole_file(const std::filesystem::path& path);

}  // namespace quillfen::recording
