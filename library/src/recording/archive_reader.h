// Finished replays are ZIP archives whose member "data.wotreplay" is the recording
// stream; this reads that member through the stream readers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "library/src/recording/decoded_stream.h"
#include "library/src/recording/result.h"

namespace quillfen::recording {

// No recording comes anywhere near this; a member that inflates to more is refused
// rather than allowed to fill memory.
inline constexpr std::uint64_t kMaxArchiveMemberSize = 256ULL << 20;  // 256 MiB

// What reading a file as a replay archive gave.
struct ArchiveRecording {
  // False when the file has no usable end of central directory record: it is not an
  // archive at all, and only then is it worth reading as a bare stream.
  bool is_archive = false;
  // The recording read from the member "data.wotreplay", or why there is none.
  Result<DecodedStream> stream = fail("not an archive");
  // Set when the lenient reader read the member: why the strict reader refused it
  // (its first refused packet), or why its bytes were not whole.
  std::optional<std::string> strict_refusal;
};

// Opens `path` as a single-disk ZIP archive (ZIP64 included) and finds the member whose
// stored name is exactly "data.wotreplay". Its bytes, read (stored) or inflated
// (deflated) and checked against the recorded size and CRC-32, go through the strict
// reader; when the strict reader refuses them, or the bytes are not whole (damaged
// data, more than recorded, cut short), the lenient reader reads what there is. The
// stream fails when the file is not an archive, the member is missing, encrypted,
// compressed by another method or larger than kMaxArchiveMemberSize, or the lenient
// reader fails too. The file is closed in every case. Never throws.
ArchiveRecording read_archive_recording(const std::filesystem::path& path);

// The same over an archive already open for reading (binary, seekable).
ArchiveRecording read_archive_recording(std::istream& archive);

// One member of a replay archive, read whole.
struct ArchiveMember {
  // False when the file has no usable end of central directory record: not an archive
  // (or one still being written, whose directory comes last).
  bool is_archive = false;
  // An archive that holds no member of that name.
  bool missing = false;
  // The member's bytes, checked against the directory's sizes and CRC-32, or why there
  // are none (not an archive, missing, encrypted, damaged, cut short, too large).
  Result<std::vector<std::byte>> bytes = fail("not an archive");
};

// Reads the member stored exactly as `name` from an archive open for reading (binary,
// seekable). A member whose directory entry says it inflates to more than
// `max_size` is refused unread. Never throws.
ArchiveMember read_archive_member(std::istream& archive, std::string_view name,
                                  std::uint64_t max_size);

}  // namespace quillfen::recording
