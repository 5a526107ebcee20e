/*
 * Reads each regular file of a folder through the library, puts the battles in order with one per
 * arena, and writes them as JSON, CSV or both. The library's JSON text is carried through
 * unchanged; it is parsed only to get sort keys and, later, the CSV cells. A file that cannot be
 * read is reported and passed over, and affects only the exit status.
 */
#include "tools/quillfen-export/history_export.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <tuple>

#include "common/file_replace.h"
#include "quillfen/library.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace quillfen::export_cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The columns of the CSV, in order: every member of a battle but its players.
constexpr const char* kColumns[] = {
    "arena_id",      "started_at",   "duration_s", "map",           "mode",
    "game_version",  "author_account_id", "author_nickname", "tank_id", "result",
    "finish_reason", "damage_dealt", "kills",      "xp",            "credits",
    "survived"};

// The sort keys are pulled out once, so that comparisons need not parse JSON again.
struct Parsed {
  HistoryEntry entry;
  std::int64_t started_at = 0;
  std::uint64_t arena_id = 0;
  bool has_result = false;
};

std::optional<Parsed> parse_entry(HistoryEntry entry) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so fails the next test.
  const json doc = json::parse(entry.json, nullptr, false);
  if (!doc.is_object()) return std::nullopt;
  const auto arena = doc.find("arena_id");
  const auto start = doc.find("started_at");
  if (arena == doc.end() || !arena->is_string() || start == doc.end() || !start->is_number_integer()) {
    return std::nullopt;
  }
  Parsed p;
  const std::string& id = arena->get_ref<const std::string&>();
  const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), p.arena_id);
  // The whole string must be a decimal number that fits 64 bits: "12a" stops early, while an empty
  // string, a minus sign or an overflow sets ec.
  if (ec != std::errc() || end != id.data() + id.size()) return std::nullopt;
  p.started_at = start->get<std::int64_t>();
  const auto result = doc.find("result");
  // A missing key and an explicit null both count as no result.
  p.has_result = result != doc.end() && !result->is_null();
  p.entry = std::move(entry);
  return p;
}

// A null becomes an empty field, and numbers keep their JSON spelling. For example, a"b comes out
// as "a""b".
std::string csv_field(const json& value) {
  std::string text;
  if (value.is_null()) return text;
  if (value.is_string()) {
    text = value.get<std::string>();
  } else if (value.is_boolean()) {
    text = value.get<bool>() ? "true" : "false";
  } else {
    text = value.dump();
  }
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Converts a path to the UTF-16 that the library takes; nothing when it cannot.
std::optional<std::u16string> utf16_of(const fs::path& path) {
  try {
#ifdef _WIN32
    const std::wstring& native = path.native();
    // wchar_t is a UTF-16 unit on Windows, so the units are copied one by one and cannot fail on a
    // lone surrogate. Elsewhere the conversion may throw, which the catch turns into nullopt.
    return std::u16string(native.begin(), native.end());
#else
    return path.u16string();
#endif
  } catch (...) {
    return std::nullopt;
  }
}

std::string display_name(const fs::path& path) {
  try {
    const std::u8string name = path.filename().u8string();
    return std::string(name.begin(), name.end());
  } catch (...) {
    return "(a file whose name cannot be shown)";
  }
}

bool write_output(const std::u16string& target, const std::string& bytes, std::FILE* out,
                  std::FILE* errors) {
  if (target == u"-") {
#ifdef _WIN32
    // The text keeps its own line ends (CRLF in the CSV): no translation on the way out.
    (void)_setmode(_fileno(out), _O_BINARY);
#endif
    // The flush brings a delayed write error to light here, while it can still change the exit
    // status.
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
  }
  const fs::path path(target);
  if (files::replace_file(path, bytes)) return true;
  std::fprintf(errors, "quillfen-export: cannot write %s\n", display_name(path).c_str());
  return false;
}

}  // namespace

std::vector<HistoryEntry> order_battles(std::vector<HistoryEntry> entries) {
  std::vector<Parsed> parsed;
  for (HistoryEntry& e : entries) {
    if (auto p = parse_entry(std::move(e))) parsed.push_back(std::move(*p));
  }
  std::stable_sort(parsed.begin(), parsed.end(), [](const Parsed& a, const Parsed& b) {
    // false sorts before true, so at equal start and arena the copy with a result comes first. The
    // stable sort leaves full ties in input order.
    return std::tuple(a.started_at, a.arena_id, !a.has_result) < std::tuple(b.started_at, b.arena_id, !b.has_result);
  });
  std::vector<HistoryEntry> out;
  // The same arena's copies may differ in start (record against meta.json): the
  // first with a result wins, else the first.
  std::map<std::uint64_t, std::size_t> best;
  // Say copies 2 (no result) and 5 (result) share an arena: 5 replaces 2, and a later copy 7
  // changes nothing because 5 already has a result.
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    const auto it = best.find(parsed[i].arena_id);
    if (it == best.end()) {
      best.emplace(parsed[i].arena_id, i);
    } else if (!parsed[it->second].has_result && parsed[i].has_result) {
      it->second = i;
    }
  }
  // Walks the sorted list rather than the map, which is ordered by arena id. The kept copy stays
  // at the place its own start time gave it.
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    if (best[parsed[i].arena_id] == i) out.push_back(std::move(parsed[i].entry));
  }
  return out;
}

// No battles give "[\n]\n", still a valid array.
std::string battles_json(const std::vector<HistoryEntry>& battles) {
  std::string out = "[";
  for (std::size_t i = 0; i < battles.size(); ++i) {
    out += i == 0 ? "\n" : ",\n";
    out += battles[i].json;
  }
  out += "\n]\n";
  return out;
}

std::string battles_csv(const std::vector<HistoryEntry>& battles) {
  std::string out = "\xEF\xBB\xBF";
  for (std::size_t c = 0; c < std::size(kColumns); ++c) {
    if (c > 0) out += ',';
    out += kColumns[c];
  }
  out += "\r\n";
  for (const HistoryEntry& battle : battles) {
    const json doc = json::parse(battle.json, nullptr, false);
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
      // The comma is written before the lookup, so a missing member leaves an empty cell and each
      // row keeps its 16 columns.
      if (c > 0) out += ',';
      if (doc.is_object()) {
        const auto it = doc.find(kColumns[c]);
        if (it != doc.end()) out += csv_field(*it);
      }
    }
    out += "\r\n";
  }
  return out;
}

int run_history(const HistoryArguments& arguments, std::FILE* out, std::FILE* errors) {
  std::vector<fs::path> files;
  try {
    const fs::path folder(arguments.folder);
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::error_code ec;
      // The error_code overload does not throw, so one file whose type cannot be queried does not
      // end the listing.
      if (entry.is_regular_file(ec)) files.push_back(entry.path());
    }
  } catch (const std::exception&) {
    std::fprintf(errors, "quillfen-export: cannot list the folder %s\n",
                 display_name(fs::path(arguments.folder)).c_str());
    return 2;
  }
  // Directory order is unspecified; sorting makes the messages and the choice between equal copies
  // repeatable.
  std::sort(files.begin(), files.end());
  std::vector<HistoryEntry> entries;
  bool skipped = false;
  for (const fs::path& file : files) {
    const auto path = utf16_of(file);
    char* battle = path ? quillfen_read_battle(path->c_str()) : nullptr;
    if (battle == nullptr) {
      std::fprintf(errors, "quillfen-export: skipped %s: %s\n", display_name(file).c_str(),
                   path ? quillfen_last_battle_read_failure_message() : "its name cannot be converted");
      skipped = true;
      continue;
    }
    // The text is copied into the entry's string first, because the next line releases the
    // library's buffer.
    entries.push_back({battle});
    quillfen_free_battle(battle);
  }
  const std::vector<HistoryEntry> battles = order_battles(std::move(entries));
  bool written = true;
  if (arguments.json_output) {
    written = write_output(*arguments.json_output, battles_json(battles), out, errors) && written;
  }
  if (arguments.csv_output) {
    // The call stands left of &&, so the CSV is still attempted after the JSON failed. With "-"
    // for both, the CSV follows the JSON on the same stream.
    written = write_output(*arguments.csv_output, battles_csv(battles), out, errors) && written;
  }
  // An empty folder is a success: it gives empty outputs and status 0 if they can be written.
  return skipped || !written ? 1 : 0;
}

}  // namespace quillfen::export_cli
