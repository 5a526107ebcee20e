// The reading step of an export: which reader gets the input file, and the
// fallbacks between them.
#pragma once

#include "library/src/recording/decoded_stream.h"
#include "library/src/recording/result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace quillfen::recording {

// True when the input's file name is "data.wotreplay" or "data.replay" in any
// ASCII case: such a file is a bare stream and no archive is tried.
bool is_bare_stream_name(const std::filesystem::path& input);

// A recording as read, with the route it took.
struct RecordingRead {
  recording::DecodedStream stream;
  // Read from the member "data.wotreplay" of a replay archive.
  bool from_archive = false;
  // Set when the lenient reader read it: why the strict reader refused it (for a
  // packet: "packet N (type T): reason").
  std::optional<std::string> strict_refusal;
};

// Named like a bare stream: the strict reader over the file, then the lenient
// reader over the file. Any other name is first opened as a replay archive; an
// archive's member "data.wotreplay" goes through the strict reader and, when that
// refuses it, the lenient reader (see recording::read_archive_recording), and its
// failure is the result. Only a file that is not an archive at all is read as a
// bare stream like the first kind. A failure carries the lenient reader's text
// ("failed to fill whole buffer", "invalid magic in data.wotreplay", or the
// system's text for an unreadable file) or, for an archive, why no recording
// could be read from it.
recording::Result<RecordingRead> read_recording_traced(const std::filesystem::path& input);

// The same, without the route.
recording::Result<recording::DecodedStream> read_recording(const std::filesystem::path& input);

}  // namespace quillfen::recording
