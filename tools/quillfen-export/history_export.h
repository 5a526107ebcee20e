// `quillfen-export history FOLDER`: every battle of the finished replay archives in a
// folder, read through the library's quillfen_read_battle, as one JSON array and/or
// one CSV table.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/quillfen-export/command_line.h"

namespace quillfen::export_cli {

// One battle as quillfen_read_battle gave it.
struct HistoryEntry {
  std::string json;  // the library's object, unchanged
};

// The battles in start order (ties by arena id), one per arena: the same battle in
// two files is kept once, the copy with a result before one without. Entries that
// are not the library's objects are left out.
std::vector<HistoryEntry> order_battles(std::vector<HistoryEntry> entries);

// "[\n<entry>,\n<entry>\n]\n".
std::string battles_json(const std::vector<HistoryEntry>& battles);

// The byte-order mark, the header row and one row per battle, CRLF line ends; a
// field holding a comma, a quote or a line break is quoted, its quotes doubled.
// Unknown values are empty fields.
std::string battles_csv(const std::vector<HistoryEntry>& battles);

// Runs the command: reads FOLDER's files, names each unreadable one on `errors`,
// writes the outputs (an OUT of "-" to `out`, switched to binary mode on Windows so
// that the bytes arrive as written). Returns the exit status (0 all read, 1 some
// skipped or an output not written, 2 a FOLDER that cannot be listed).
int run_history(const HistoryArguments& arguments, std::FILE* out, std::FILE* errors);

}  // namespace quillfen::export_cli
