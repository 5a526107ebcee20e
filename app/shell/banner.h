// The start banner: the product's name and version in block letters.
#pragma once

#include <string_view>

namespace quillfen::shell {

// Seven rows, each ended by "\r\n": six rows of 95 characters drawn with the full
// block and double box-drawing characters, then a row of 96 spaces.
std::wstring_view banner_text();

}  // namespace quillfen::shell
