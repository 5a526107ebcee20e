// What goes into the slots of the table's texts: numbers as the language writes
// them, and the filling itself.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quillfen::i18n {

// `n` with its thousands grouped: "10,000" in English, "10 000" in Russian and
// Ukrainian (0 English, 1 Russian, 2 Ukrainian); a minus sign kept in front.
std::wstring grouped_number(std::int64_t n, int language);

// Puts `value` in place of the first `slot` ("{done}") of `text`, if there is one.
void fill_slot(std::wstring& text, std::wstring_view slot, std::wstring_view value);

}  // namespace quillfen::i18n
