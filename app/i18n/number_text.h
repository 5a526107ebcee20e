// Numbers as the language writes them.
#pragma once

#include <cstdint>
#include <string>

namespace quillfen::i18n {

// `n` with its thousands grouped: "10,000" in English, "10 000" in Russian and
// Ukrainian (0 English, 1 Russian, 2 Ukrainian); a minus sign kept in front.
std::wstring grouped_number(std::int64_t n, int language);

}  // namespace quillfen::i18n
