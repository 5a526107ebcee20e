// The current language and its texts.
//
// Threads: load_language (and set_language / select_language_at_start, which call
// it) runs on the main thread only, before the worker and overlay threads exist;
// afterwards the table is only read, from any thread, without a lock.
#pragma once

#include "app/log/log_severity.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace quillfen::i18n {

enum Language : int { english = 0, russian = 1, ukrainian = 2 };

// The text of `key` in the current language, or an empty text for a key the table
// does not hold. The reference stays valid until the next load_language.
const std::wstring& localized(std::wstring_view key);

// The severity of `key`'s row, the same in every language; info for a key the
// table does not hold.
logging::Severity severity_of(std::wstring_view key);

// A status line that names something: the text of `key`, a space and `tail`
// ("Wrote C:\...\players_1.json").
std::wstring localized_with(std::wstring_view key, std::wstring_view tail);

// Refills the table with the texts of `index`: 0 English, 2 Ukrainian, anything
// else Russian. Also makes `index` the current language.
void load_language(int index);

// The current language index; 1 (Russian) until a language has been chosen.
int current_language();

// "en" for 0, "uk" for 2, "ru" for anything else: the value stored under `lang`.
std::string_view language_code(int index);

// The language a stored `lang` value selects: "en" 0, "uk" 2, any other string 1;
// no value (no file, not JSON, no member, not a string) also 1.
int language_from_setting(const std::string* stored);

// Called once at start, before any localized text is shown: reads `lang` from
// config.json, loads the language it selects (see language_from_setting) and
// returns its index.
int select_language_at_start();
int select_language_at_start(const std::filesystem::path& config_file);

// Loads the language `index` (0 English, 1 Russian, 2 Ukrainian) and stores
// language_code(index) under `lang` in config.json, keeping every other member.
void set_language(int index);
void set_language(int index, const std::filesystem::path& config_file);

}  // namespace quillfen::i18n
