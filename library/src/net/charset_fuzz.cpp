// Any body under any charset label decodes to well-formed UTF-8.
#include "library/src/net/charset.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quillfen::net;
  static constexpr std::string_view labels[] = {"", "utf-8", "windows-1251", "koi8-r",
                                                "iso-8859-1", "utf-16le", "utf-16be"};
  if (size == 0) return 0;
  // The first byte picks the label; the rest is the header value or the body.
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string_view label = labels[data[0] % std::size(labels)];
  const std::string text = decode_to_utf8(rest, label);
  if (!is_valid_utf8(text)) std::abort();
  if (is_valid_utf8(rest) && label.empty() && rest.substr(0, 2) != "\xFF\xFE" &&
      rest.substr(0, 2) != "\xFE\xFF" && rest.substr(0, 3) != "\xEF\xBB\xBF" && text != rest) {
    std::abort();  // well-formed UTF-8 passes through unchanged
  }
  (void)charset_from_content_type(rest);
  return 0;
}
