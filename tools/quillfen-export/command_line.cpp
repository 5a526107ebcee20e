#include "tools/quillfen-export/command_line.h"

#include "common/utf16.h"

namespace quillfen::export_cli {

ParsedCommandLine parse_command_line(const std::vector<std::u16string>& args) {
  ExportArguments parsed;
  std::vector<std::u16string> positional;
  bool options_ended = false;
  for (const std::u16string& arg : args) {
    if (!options_ended && arg == u"--help") return ShowHelp{};
  }
  for (const std::u16string& arg : args) {
    if (!options_ended && arg == u"--") {
      options_ended = true;
    } else if (!options_ended && arg == u"--lesta") {
      parsed.publisher = QUILLFEN_PUBLISHER_LESTA;
    } else if (!options_ended && arg == u"--tank-stats") {
      parsed.tank_statistics = true;
    } else if (!options_ended && arg.size() > 1 && arg[0] == u'-') {
      std::string name;
      for (const char16_t c : arg) name.push_back(c < 0x80 ? static_cast<char>(c) : '?');
      return UsageError{"unknown option " + name};
    } else {
      positional.push_back(arg);
    }
  }
  if (positional.size() != 2) return UsageError{"expected an INPUT and an OUTPUT path"};
  parsed.input = positional[0];
  parsed.output = positional[1];
  return parsed;
}

std::string_view usage_text() { return "usage: quillfen-export [--lesta] [--tank-stats] INPUT OUTPUT\n"; }

std::string_view help_text() {
  return R"(usage: quillfen-export [--lesta] [--tank-stats] INPUT OUTPUT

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
