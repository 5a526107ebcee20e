// Finished replays are ZIP archives whose member "data.wotreplay" is the recording
// stream; this reads that member through the strict stream reader.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>

#include "library/src/models/data/decoded_stream.h"
#include "library/src/models/data/result.h"

namespace quillfen::data {

// No recording comes anywhere near this; a member that inflates to more is refused
// rather than allowed to fill memory.
inline constexpr std::uint64_t kMaxArchiveMemberSize = 256ULL << 20;  // 256 MiB

// Opens `path` as a single-disk ZIP archive (ZIP64 included), finds the member whose
// stored name is exactly "data.wotreplay", and runs the strict reader over its bytes
// as they are read (stored) or inflated (deflated), without holding the member.
// Fails when the file is not a readable archive, the member is missing, encrypted,
// compressed by another method, larger than kMaxArchiveMemberSize, does not match its
// recorded size or CRC-32, or the strict reader fails on it. The file is closed in
// every case. Never throws.
Result<DecodedStream> read_archive_recording(const std::filesystem::path& path);

// The same over an archive already open for reading (binary, seekable).
Result<DecodedStream> read_archive_recording(std::istream& archive);

}  // namespace quillfen::data
