#include "app/i18n/text_slots.h"

#include "app/i18n/localization.h"

namespace quillfen::i18n {

std::wstring grouped_number(std::int64_t n, int language) {
  // Through the unsigned value: the most negative number has no positive twin.
  const std::uint64_t magnitude =
      n < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  const std::wstring digits = std::to_wstring(magnitude);
  const wchar_t separator = language == english ? L',' : L' ';
  std::wstring out = n < 0 ? L"-" : L"";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

}  // namespace quillfen::i18n

namespace quillfen::i18n {

void fill_slot(std::wstring& text, std::wstring_view slot, std::wstring_view value) {
  const std::size_t at = text.find(slot);
  if (at != std::wstring::npos) text.replace(at, slot.size(), value);
}

}  // namespace quillfen::i18n
