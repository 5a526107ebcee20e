#include "tools/quillfen-export/command_line.h"

namespace quillfen::export_cli {

// File names here are bytes; the library turns its UTF-16 paths back into the
// same bytes, so decoding them as generalized UTF-8 loses nothing.
std::optional<std::vector<std::u16string>> program_arguments(int argc, char** argv) {
  std::vector<std::u16string> args;
  for (int i = 1; i < argc; ++i) {
    auto arg = wtf8_to_utf16(argv[i]);
    if (!arg) return std::nullopt;
    args.push_back(std::move(*arg));
  }
  return args;
}

}  // namespace quillfen::export_cli
