#include "app/update/update_notice.h"

#include <string_view>

namespace quillfen::update {

namespace {

// The manifest is UTF-8 and may hold anything; malformed sequences become U+FFFD
// instead of being dropped, so the user still sees that something is there.
void append_code_point(char32_t cp, std::wstring& out) {
  if (sizeof(wchar_t) == 2 && cp >= 0x10000) {
    cp -= 0x10000;
    out += static_cast<wchar_t>(0xD800 + (cp >> 10));
    out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
  } else {
    out += static_cast<wchar_t>(cp);
  }
}

std::wstring widen_utf8(std::string_view text) {
  std::wstring out;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out += static_cast<wchar_t>(lead);
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
      length = 2, cp = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, cp = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, cp = lead & 0x07, smallest = 0x10000;
    }
    bool valid = length != 0 && text.size() - i >= length;
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    valid = valid && cp >= smallest && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    append_code_point(valid ? cp : 0xFFFD, out);
    i += valid ? length : 1;
  }
  return out;
}

}  // namespace

std::vector<std::wstring> update_notice_lines(const UpdateInfo& info) {
  if (!info.update_available) return {};
  const std::wstring rule(40, L'=');
  std::vector<std::wstring> lines{L"", rule, L"  Доступна новая версия: v" + widen_utf8(info.version)};
  if (!info.download_url.empty()) lines.push_back(L"  Скачать: " + widen_utf8(info.download_url));
  lines.push_back(rule);
  lines.push_back(L"");
  return lines;
}

}  // namespace quillfen::update
