// The reading step of an export: which reader gets the input file, and the
// fallbacks between them.
#pragma once

#include "library/src/models/data/decoded_stream.h"
#include "library/src/models/data/result.h"

#include <filesystem>

namespace quillfen::export_players {

// True when the input's file name is "data.wotreplay" or "data.replay" in any
// ASCII case: such a file is a bare stream and no archive is tried.
bool is_bare_stream_name(const std::filesystem::path& input);

// Named like a bare stream: the strict reader over the file. Otherwise: the
// archive member "data.wotreplay", then the strict reader over the file. When
// the strict reader has failed: the lenient reader over the whole file, whose
// failure ("failed to fill whole buffer", "invalid magic in data.wotreplay", or
// the system's text for an unreadable file) is the result.
data::Result<data::DecodedStream> read_recording(const std::filesystem::path& input);

}  // namespace quillfen::export_players
