#include "tools/quillfen-export/command_line.h"

#include <cstdint>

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
      parsed.lesta = true;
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

std::string_view usage_text() { return "usage: quillfen-export [--lesta] INPUT OUTPUT\n"; }

std::string_view help_text() {
  return R"(usage: quillfen-export [--lesta] INPUT OUTPUT

Reads both teams' rosters from INPUT (a battle recording stream such as
data.wotreplay, or a finished replay archive), looks up every player's public
statistics through the publisher's web API, marks testers and test tanks, and
writes the players file OUTPUT (JSON). The two tank lists are downloaded first.

  --lesta   Tanks Blitz: the Lesta API and tank list (default: WoT Blitz, Wargaming)
  --help    show this text
  --        end of options (for paths that begin with '-')

Exit status: 0 the players file was written; 1 the export failed (the reasons are
in the log, %LOCALAPPDATA%\Quillfen\log.txt); 2 usage error.

Environment:
  QUILLFEN_WG_REGION              Wargaming region: "asia", "na", anything else Europe
  QUILLFEN_WG_API_BASE            origin of the Wargaming API (replaces the regional host)
  QUILLFEN_LESTA_API_BASE         origin of the Lesta API
  QUILLFEN_WG_APPLICATION_IDS     comma-separated Wargaming application ids
  QUILLFEN_LESTA_APPLICATION_IDS  comma-separated Lesta application ids
  QUILLFEN_TANKS_DB_BASE          base URL of tanks_wargaming.json and tanks_lesta.json
  LOCALAPPDATA                    the log goes to LOCALAPPDATA/Quillfen/log.txt
Each QUILLFEN_ value replaces the default built into the program; without an
application id the statistics step fails at once.
)";
}

std::optional<std::u16string> wtf8_to_utf16(std::string_view bytes) {
  std::u16string out;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3
                                      : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > bytes.size()) return std::nullopt;
    std::uint32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1Fu) : len == 3 ? (b0 & 0x0Fu) : (b0 & 0x07u);
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) return std::nullopt;
      cp = (cp << 6) | (b & 0x3Fu);
    }
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF) return std::nullopt;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));  // a lone surrogate stays lone
    }
    i += len;
  }
  return out;
}

}  // namespace quillfen::export_cli
