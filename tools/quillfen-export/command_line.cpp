/*
 * Turns the argument list into exactly one of four results: an export, a history run, a help
 * request or a usage error. A scan for "--help" comes before everything else, then a first
 * argument "history" selects its own parser, and what is left is read as an export. Both parsers
 * gather paths in a list while they apply options and check the path count only after the loop, so
 * options and paths may be mixed freely. Errors travel back as values with a message, and nothing
 * is printed here. The UTF-8 decoder at the end keeps lone surrogates, so that such paths survive
 * the conversion.
 */
#include "tools/quillfen-export/command_line.h"

#include "common/utf16.h"

namespace quillfen::export_cli {

namespace {

std::string ascii_name(const std::u16string& arg) {
  std::string name;
  for (const char16_t c : arg) name.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return name;
}

// Expects args[0] to be "history", which is why the loop starts at 1.
ParsedCommandLine parse_history(const std::vector<std::u16string>& args) {
  HistoryArguments parsed;
  std::vector<std::u16string> positional;
  bool options_ended = false;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::u16string& arg = args[i];
    if (!options_ended && arg == u"--") {
      options_ended = true;
    } else if (!options_ended && (arg == u"--json" || arg == u"--csv")) {
      // The value is taken as it stands, even when it looks like an option: "--json --csv" makes
      // "--csv" the JSON path. Only a missing last argument is an error.
      if (i + 1 == args.size()) return UsageError{ascii_name(arg) + " needs an OUT path"};
      auto& out = arg == u"--json" ? parsed.json_output : parsed.csv_output;
      // Tests whether the optional is set, not whether the path is empty, so an empty OUT also
      // counts as given.
      if (out) return UsageError{ascii_name(arg) + " given twice"};
      // The increment steps over the value, which would otherwise be read again as an option or as
      // the folder.
      out = args[++i];
    } else if (!options_ended && arg.size() > 1 && arg[0] == u'-') {
      // The size test lets a lone "-" through as a path; only longer arguments that start with a
      // dash are unknown options.
      return UsageError{"unknown option " + ascii_name(arg)};
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 1) return UsageError{"history expects one FOLDER"};
  if (!parsed.json_output && !parsed.csv_output) return UsageError{"history needs --json OUT or --csv OUT"};
  parsed.folder = positional[0];
  return parsed;
}

}  // namespace

ParsedCommandLine parse_command_line(const std::vector<std::u16string>& args) {
  // Help wins over errors and over the history command: "a --help" shows the text although a path
  // is missing. The scan stops at "--", since a later "--help" is a path.
  for (const std::u16string& arg : args) {
    if (arg == u"--") break;
    if (arg == u"--help") return ShowHelp{};
  }
  // Only the first argument is compared, so an input file named "history" can still be exported as
  // "-- history out.json".
  if (!args.empty() && args[0] == u"history") return parse_history(args);
  ExportArguments parsed;
  std::vector<std::u16string> positional;
  bool options_ended = false;
  for (const std::u16string& arg : args) {
    if (!options_ended && arg == u"--") {
      options_ended = true;
    } else if (!options_ended && arg == u"--lesta") {
      // Options only set a value, so repeating one changes nothing.
      parsed.publisher = QUILLFEN_PUBLISHER_LESTA;
    } else if (!options_ended && arg == u"--tank-stats") {
      parsed.tank_statistics = true;
    } else if (!options_ended && arg.size() > 1 && arg[0] == u'-') {
      return UsageError{"unknown option " + ascii_name(arg)};
    } else {
      positional.push_back(arg);
    }
  }
  // Checked after the loop, so an unknown option is reported before a wrong number of paths.
  if (positional.size() != 2) return UsageError{"expected an INPUT and an OUTPUT path"};
  parsed.input = positional[0];
  parsed.output = positional[1];
  return parsed;
}

// These two lines also open the help text; a change to the syntax has to be made in both places.
std::string_view usage_text() {
  return "usage: quillfen-export [--lesta] [--tank-stats] INPUT OUTPUT\n"
         "       quillfen-export history FOLDER [--json OUT] [--csv OUT]\n";
}

std::string_view help_text() {
  // In a raw string, backslashes and quotes stand for themselves, as the log path needs. A closing
  // parenthesis directly followed by a double quote would end the literal early.
  return R"(usage: quillfen-export [--lesta] [--tank-stats] INPUT OUTPUT
       quillfen-export history FOLDER [--json OUT] [--csv OUT]

Reads both teams' rosters from INPUT (a battle recording stream such as
data.wotreplay, or a finished replay archive), looks up every player's public
statistics through the publisher's web API, marks testers and test tanks, and
writes the players file OUTPUT (JSON). Tank data comes first: the two tank lists
from QUILLFEN_TANKS_DB_BASE, or without it the publisher's encyclopedia (cached
for a day in LOCALAPPDATA/Quillfen). The author is the player of the recording's
login packet; a recording without one takes him from the name of the folder that
holds INPUT, as the game names it (recording___NICK__.wotbreplay).

  --lesta       Tanks Blitz: the Lesta API and tank list (default: WoT Blitz, Wargaming)
  --tank-stats  also ask every player's battles and win rate in his tank of this
                battle (tank_battles, tank_win_rate; left out when not answered)
  --help        show this text
  --            end of options (for paths that begin with '-')

Exit status: 0 the players file was written; 1 the export failed (the reasons are
in the log, %LOCALAPPDATA%\Quillfen\log.txt); 2 usage error.

history reads every finished replay archive in FOLDER (a replays folder or any
folder of archives; sub-folders are not entered) and writes one entry per battle,
in start order (ties by arena id), with no request to any API:
  --json OUT    a JSON array of battles: arena_id (a string), started_at (Unix
                seconds), duration_s, map, mode (arena bonus type), game_version,
                author_account_id, author_nickname, tank_id, result ("win", "loss",
                "draw"; null without the game's end-of-battle record),
                finish_reason, damage_dealt, kills, xp, credits, survived, players
                (account_id, nickname, clan_tag, team, tank_id, platoon_mate_ids)
  --csv OUT     the same battles without the players: UTF-8 with a byte-order mark,
                one row per battle, RFC 4180 quoting
OUT "-" is the standard output. A file that is not a readable archive is named on
standard error and skipped. Exit status: 0 every file was read; 1 some were
skipped or an OUT could not be written; 2 usage error or a FOLDER that
cannot be listed.

Environment:
  QUILLFEN_WG_REGION              Wargaming region: "asia", "na", anything else Europe
  QUILLFEN_WG_API_BASE            origin of the Wargaming API (replaces the regional host)
  QUILLFEN_LESTA_API_BASE         origin of the Lesta API
  QUILLFEN_WG_APPLICATION_IDS     comma-separated Wargaming application ids
  QUILLFEN_LESTA_APPLICATION_IDS  comma-separated Lesta application ids
  QUILLFEN_TANKS_DB_BASE          base URL of tanks_wargaming.json and tanks_lesta.json
                                  (unset: the publisher's encyclopedia)
  QUILLFEN_API_REQUESTS_PER_SECOND  requests per second sent with one application id
                                  (1-1000; default 10, the publishers' limit)
  QUILLFEN_API_REQUESTS_IN_FLIGHT  requests one export keeps in flight at once
                                  (1-64; default 8)
  LOCALAPPDATA                    the log and the tank cache go to LOCALAPPDATA/Quillfen
Each QUILLFEN_ value replaces the default built into the program; without an
application id the statistics step fails at once.
)";
}

// All or nothing: the first ill-formed sequence discards what was decoded so far. Empty input is
// valid and gives an empty string, not nullopt.
std::optional<std::u16string> wtf8_to_utf16(std::string_view bytes) {
  std::u16string out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    using unicode::IllFormed, unicode::Surrogates;
    const unicode::Utf8Read read =
        unicode::read_utf8(bytes, at, IllFormed::byte_by_byte, Surrogates::accept);
    if (!read.well_formed) return std::nullopt;
    unicode::append_utf16(read.code_point, out);  // a lone surrogate stays lone
    at += read.length;
  }
  return out;
}

}  // namespace quillfen::export_cli
