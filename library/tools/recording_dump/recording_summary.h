// What recording_dump prints about one recording: the route it took, why the strict
// reader refused it when it did (the first packet it refused: index, type, reason),
// the author, the account list and the roster. A user can send this when a new game
// version changes what the decoder reads.
#pragma once

#include <string>

#include "library/src/recording/read_recording.h"

namespace quillfen::recording_dump {

std::string describe_recording(const recording::RecordingRead& read);

}  // namespace quillfen::recording_dump
