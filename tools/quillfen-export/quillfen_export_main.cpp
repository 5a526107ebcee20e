// quillfen-export [--lesta] [--tank-stats] INPUT OUTPUT: one export through the library's own
// C interface, as the program calls it, except that the tank lists load while
// the export already runs (the program loads them once, at start-up).
// quillfen-export history FOLDER --json OUT / --csv OUT: the battles of a folder of
// finished replay archives (history_export.h).
#include "common/environment.h"
#include "quillfen/library.h"
#include "tools/quillfen-export/command_line.h"
#include "tools/quillfen-export/history_export.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

namespace {

void write_text(std::FILE* to, std::string_view text) {
  (void)std::fwrite(text.data(), 1, text.size(), to);
}

const char* failure_text(int32_t cause) {
  switch (cause) {
    case QUILLFEN_FAILURE_NO_APPLICATION_ID:
      return "no application id (set QUILLFEN_WG_APPLICATION_IDS or QUILLFEN_LESTA_APPLICATION_IDS)";
    case QUILLFEN_FAILURE_APPLICATION_ID_REFUSED: return "the API refused the application id";
    case QUILLFEN_FAILURE_REQUEST_LIMIT: return "the API's request limit was exceeded";
    case QUILLFEN_FAILURE_API_UNREACHABLE: return "the API is unreachable (network or time-out)";
    case QUILLFEN_FAILURE_API_ERROR: return "the API answered with an error";
    default: return "see the log";
  }
}

// The name of the folder that holds `path`, UTF-8; "" when there is none.
std::string folder_name_of(const std::u16string& path) {
  try {
    const std::u8string name = std::filesystem::path(path).parent_path().filename().u8string();
    return std::string(name.begin(), name.end());
  } catch (...) {
    return {};  // a name that does not convert gives no hint
  }
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quillfen::export_cli;
  const auto args = program_arguments(argc, argv);
  if (!args) {
    std::fputs("quillfen-export: the arguments cannot be read as text\n", stderr);
    write_text(stderr, usage_text());
    return 2;
  }
  const ParsedCommandLine parsed = parse_command_line(*args);
  if (std::holds_alternative<ShowHelp>(parsed)) {
    write_text(stdout, help_text());
    return 0;
  }
  if (const auto* error = std::get_if<UsageError>(&parsed)) {
    std::fprintf(stderr, "quillfen-export: %s\n", error->message.c_str());
    write_text(stderr, usage_text());
    return 2;
  }
  if (const auto* history = std::get_if<HistoryArguments>(&parsed)) return run_history(*history, stdout, stderr);
  const auto& request = std::get<ExportArguments>(parsed);
  // Both publishers' contexts, as the program makes them: its log shows both tank
  // loads, whichever publisher this export asks.
  // Indexed by the publisher's value.
  quillfen_context* const contexts[] = {
      quillfen_context_from_environment(QUILLFEN_PUBLISHER_WARGAMING),
      quillfen_context_from_environment(QUILLFEN_PUBLISHER_LESTA)};
  static_assert(QUILLFEN_PUBLISHER_WARGAMING == 0 && QUILLFEN_PUBLISHER_LESTA == 1);
  quillfen_context* const chosen = contexts[request.publisher];
  // The program passes the region the player chose; here the environment holds it.
  quillfen_set_region(contexts[0],
                      quillfen::environment_utf8("QUILLFEN_WG_REGION").value_or("").c_str());
  // The tank lists download while the export reads the recording and sends its
  // statistics requests; the export waits for them before it needs tank data.
  quillfen_tank_data_load* const tank_loading = quillfen_start_tank_data_load(contexts, 2);
  quillfen_export_options options{};
  options.flags = request.tank_statistics ? QUILLFEN_EXPORT_TANK_STATISTICS : 0;
  // A data file still in the game's recording folder: the folder names its author.
  const std::string folder = folder_name_of(request.input);
  options.author_hint = folder.c_str();
  const int32_t result =
      quillfen_export(chosen, request.input.c_str(), request.output.c_str(), &options);
  quillfen_finish_tank_data_load(tank_loading);
  for (quillfen_context* context : contexts) quillfen_context_free(context);
  if (result != 0) {
    const std::string why = quillfen_last_export_failure_message();
    const int32_t cause = quillfen_last_export_failure();
    std::fprintf(stderr, "quillfen-export: the export failed: %s\n",
                 cause == QUILLFEN_FAILURE_OTHER && !why.empty() ? why.c_str()
                                                                 : failure_text(cause));
  }
  return result == 0 ? 0 : 1;
}
