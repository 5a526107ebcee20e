// The author's contact details and the product's channel, the same in every
// language. The about screen's author line and the credits lines show them.
#pragma once

#include <string_view>

namespace quillfen::i18n {

inline constexpr std::wstring_view author_name = L"Zorvik";
inline constexpr std::wstring_view author_telegram = L"https://t.me/zorvik_quillfen";
inline constexpr std::wstring_view author_discord = L"zorvik";
inline constexpr std::wstring_view channel_link = L"https://t.me/quillfen";

}  // namespace quillfen::i18n
