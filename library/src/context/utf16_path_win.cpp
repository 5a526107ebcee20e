#include "library/src/context/utf16_path.h"

namespace quillfen::context {

// wchar_t is a UTF-16 code unit here: copy the units as they are, so that the
// wide file API receives exactly what the caller passed.
std::filesystem::path path_from_utf16(std::u16string_view text) {
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  std::wstring wide(text.size(), L'\0');
  for (std::size_t i = 0; i < text.size(); ++i) wide[i] = static_cast<wchar_t>(text[i]);
  return std::filesystem::path(std::move(wide));
}

}  // namespace quillfen::context
