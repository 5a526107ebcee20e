// The two readers of the recording stream (data.wotreplay).
//
// Layout, all integers little-endian:
//   header   magic 0x12345678 (u32) | 8 skipped bytes | n1 (u8) | n1 skipped bytes |
//            n2 (u8) | header text (n2 bytes) | 1 skipped byte
//   packet*  payload length L (u32) | type (u32) | word (u32) | payload (L bytes)
// Payloads are decoded by packet::decode_payload.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "library/src/models/data/byte_source.h"
#include "library/src/models/data/decoded_stream.h"
#include "library/src/models/data/result.h"

namespace quillfen::data {

inline constexpr std::uint32_t kRecordingMagic = 0x12345678;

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

}  // namespace quillfen::data
