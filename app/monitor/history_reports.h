// What the battle history tells the player: its reports turned into lines of the
// string table, and where its file lives.
#pragma once

#include "app/history/history_service.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace quillfen::monitor {

// `n` with its thousands grouped as the language writes them: "10,000" in English,
// "10 000" in Russian and Ukrainian (0 English, 1 Russian, 2 Ukrainian).
std::wstring grouped_count(std::size_t n, int language);

// "Reading saved battles: 1,234 of 10,000" in the current language.
std::wstring history_progress_line(std::size_t done, std::size_t total);

// The progress, the copy of a file put aside, a stop and each battle of the session
// as status lines; the stop's reason goes into log.txt only.
battle_history::HistoryReports history_reports();

// The history database in the data folder, and today's local date for a copy's name.
std::filesystem::path history_database_path();
std::string local_date_today();

}  // namespace quillfen::monitor
