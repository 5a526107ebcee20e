// Contact details shown by the credits and the about screen. They are settings, not
// code: a build-time default that the environment variable of the same name
// overrides at run time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillfen::shell {

// The author's nickname shown in the credits.
inline constexpr wchar_t kAuthorName[] = L"Zorvik";

// QUILLFEN_CHANNEL_URL: link to the product's channel.
std::wstring channel_url();

// The about screen's author sentence with its "{telegram}" and "{discord}" slots
// filled from QUILLFEN_AUTHOR_TELEGRAM and QUILLFEN_AUTHOR_DISCORD.
std::wstring author_info_text(std::wstring_view sentence);

// The about screen's author lines: the sentence with both contacts when both are
// configured; otherwise the plain sentence and a line for the one that is (a
// build without a release's settings shows no contact at all).
std::vector<std::wstring> author_info_lines();

}  // namespace quillfen::shell
