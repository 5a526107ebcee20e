// The command line of quillfen-export:
//   quillfen-export [--lesta] [--tank-stats] INPUT OUTPUT
//   quillfen-export history FOLDER [--json OUT] [--csv OUT]
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "library/include/quillfen/library.h"

namespace quillfen::export_cli {

struct ExportArguments {
  std::u16string input;
  std::u16string output;
  std::int32_t publisher = QUILLFEN_PUBLISHER_WARGAMING;  // --lesta: QUILLFEN_PUBLISHER_LESTA
  bool tank_statistics = false;
};
// `history FOLDER`: every battle of the archives in FOLDER, as JSON and/or CSV ("-":
// standard output). At least one of the two.
struct HistoryArguments {
  std::u16string folder;
  std::optional<std::u16string> json_output;
  std::optional<std::u16string> csv_output;
};
struct ShowHelp {};
struct UsageError {
  std::string message;
};

using ParsedCommandLine = std::variant<ExportArguments, HistoryArguments, ShowHelp, UsageError>;

// `args` are the arguments after the program name. "--help" anywhere asks for
// the help text; "--" ends the options, so a file name may start with '-'. A first
// argument "history" is the history command.
ParsedCommandLine parse_command_line(const std::vector<std::u16string>& args);

// The one-line usage, and the full help text: usage, exit statuses and the
// environment settings that the library reads.
std::string_view usage_text();
std::string_view help_text();

// The program's arguments after its name as UTF-16, taken from the system's own
// wide command line on Windows and decoded from UTF-8 elsewhere. Nothing when an
// argument cannot be represented.
std::optional<std::vector<std::u16string>> program_arguments(int argc, char** argv);

// Generalized UTF-8 (surrogate code points allowed, so any UTF-16 path round-
// trips) to UTF-16; nothing for bytes that are not of that form.
std::optional<std::u16string> wtf8_to_utf16(std::string_view bytes);

}  // namespace quillfen::export_cli
