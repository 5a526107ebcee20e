// recording_dump FILE: reads a battle recording (or a replay archive holding one) the
// way the export does and prints what the decoder found (see recording_summary.h).
#include <iostream>

#include "library/src/recording/read_recording.h"
#include "library/tools/recording_dump/recording_summary.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: recording_dump FILE\n";
    return 2;
  }
  const auto read = quillfen::recording::read_recording_traced(argv[1]);
  if (!read) {
    std::cout << "cannot read " << argv[1] << ": " << read.error() << "\n";
    return 1;
  }
  std::cout << quillfen::recording_dump::describe_recording(read.value());
  return 0;
}
