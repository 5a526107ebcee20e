// Status lines named by a string-table key: the text of the current language on the
// console and in log.txt, in the colour of the key's severity.
#pragma once

#include <string_view>

namespace quillfen::i18n {

// Logs the text of `key` (logging::log_message) with the key's severity.
void say(std::wstring_view key);

// Logs the text of `key`, a space and `tail` ("Found replays folder: D:\...") with
// the key's severity.
void say_with(std::wstring_view key, std::wstring_view tail);

}  // namespace quillfen::i18n
