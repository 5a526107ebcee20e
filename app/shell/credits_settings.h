// Contact details shown by the credits and the about screen. They are settings, not
// code: a build-time default that the environment variable of the same name
// overrides at run time.
#pragma once

#include <string>
#include <string_view>

namespace quillfen::shell {

// The author's nickname shown in the credits.
inline constexpr wchar_t kAuthorName[] = L"Zorvik";

// QUILLFEN_CHANNEL_URL: link to the product's channel.
std::wstring channel_url();

// The about screen's author sentence with its "{telegram}" and "{discord}" slots
// filled from QUILLFEN_AUTHOR_TELEGRAM and QUILLFEN_AUTHOR_DISCORD.
std::wstring author_info_text(std::wstring_view sentence);

}  // namespace quillfen::shell
