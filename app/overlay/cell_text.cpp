#include "app/overlay/cell_text.h"

#include "common/utf16.h"

namespace quillfen::overlay {

// One U+FFFD for a lead byte and the continuation bytes it announces, however
// many of them are wrong.
std::u16string utf8_to_utf16(std::string_view in) {
  return unicode::utf8_to_utf16<std::u16string>(in, unicode::IllFormed::as_announced);
}

std::u16string ascii_to_utf16(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

std::u16string ellipsized(std::u16string text, std::size_t limit) {
  if (text.size() > limit) {
    text.resize(limit);
    text += u"...";
  }
  return text;
}

}  // namespace quillfen::overlay
