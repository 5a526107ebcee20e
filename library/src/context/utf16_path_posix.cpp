#include "library/src/context/utf16_path.h"

namespace quillfen::context {

// File names here are byte strings; WTF-8 keeps every code unit recoverable.
std::filesystem::path path_from_utf16(std::u16string_view text) {
  return std::filesystem::path(utf16_to_wtf8(text));
}

}  // namespace quillfen::context
