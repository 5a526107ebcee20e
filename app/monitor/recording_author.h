// The recording author carried in a recording folder's name, and the form in which
// it is compared with the nicknames of a players file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quillfen::monitor {

// The nickname in a recording folder name (UTF-8, compared byte-wise):
//  "recording___" NICK "__.wotbreplay..."  the text up to the last "__.wotbreplay";
//  "recording_" NICK ".wotbreplay" or "recording_" NICK ".tbreplay".
// Nothing when the name has neither form or the nickname would be empty.
std::optional<std::string> author_from_recording_name(std::string_view name);

// Only the ASCII letters and digits, lower-cased: game and API spell the same
// nickname with different case and punctuation.
std::string normalize_nick(std::string_view nick);

}  // namespace quillfen::monitor
