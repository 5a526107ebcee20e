// The export's C entry points: argument checks, path conversion and the guarantee
// that nothing thrown inside ever crosses into the caller. The older entry points
// are quillfen_export_players with fewer options.
#include "quillfen/library.h"

#include "library/src/export/export_pipeline.h"
#include "library/src/context/utf16_path.h"

#include <cstdint>
#include <string>

namespace {

static_assert(static_cast<int32_t>(quillfen::publisher_api::FailureCause::cancelled) ==
              QUILLFEN_FAILURE_CANCELLED);

// Per thread, so that what one thread reads after its export is that export's
// cause, whatever other threads of the caller export meanwhile.
thread_local std::int32_t last_failure = QUILLFEN_FAILURE_OTHER;
thread_local std::string last_failure_message;

}  // namespace

extern "C" int32_t last_export_failure(void) { return last_failure; }

extern "C" const char* last_export_failure_message(void) { return last_failure_message.c_str(); }

extern "C" int32_t quillfen_export_players(const quillfen_utf16* input_path,
                                           const quillfen_utf16* output_path, int32_t kind,
                                           const quillfen_export_options* options) {
  last_failure = QUILLFEN_FAILURE_OTHER;
  last_failure_message.clear();
  if (input_path == nullptr || output_path == nullptr) return -1;
  const quillfen_export_options chosen = options != nullptr ? *options : quillfen_export_options{};
  try {
    using quillfen::context::path_from_utf16;
    using quillfen::context::utf16_until_nul;
    quillfen::exporting::ExportRequest request;
    request.input = path_from_utf16(utf16_until_nul(input_path));
    request.output = path_from_utf16(utf16_until_nul(output_path));
    request.kind = kind;
    request.tank_statistics = (chosen.flags & QUILLFEN_EXPORT_TANK_STATISTICS) != 0;
    if (chosen.on_roster != nullptr) {
      request.on_roster = [on_roster = chosen.on_roster,
                           context = chosen.roster_context](const std::string& roster) {
        on_roster(roster.c_str(), context);
      };
    }
    if (chosen.is_cancelled != nullptr) {
      request.is_cancelled = [is_cancelled = chosen.is_cancelled,
                              context = chosen.cancel_context] {
        return is_cancelled(context) != 0;
      };
    }
    if (chosen.author_hint != nullptr) request.author_hint = chosen.author_hint;
    const auto result = quillfen::exporting::run_export(request);
    last_failure = result ? QUILLFEN_FAILURE_NONE : static_cast<std::int32_t>(result.cause);
    last_failure_message = result.message;
    return result ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

extern "C" int32_t export_players_with_roster(const quillfen_utf16* input_path,
                                              const quillfen_utf16* output_path, int32_t kind,
                                              uint32_t options,
                                              quillfen_roster_callback on_roster,
                                              void* context) {
  quillfen_export_options chosen{};
  chosen.flags = options;
  chosen.on_roster = on_roster;
  chosen.roster_context = context;
  return quillfen_export_players(input_path, output_path, kind, &chosen);
}

extern "C" int32_t recording_has_roster(const quillfen_utf16* input_path) {
  if (input_path == nullptr) return 0;
  try {
    using quillfen::context::path_from_utf16;
    using quillfen::context::utf16_until_nul;
    return quillfen::exporting::recording_holds_roster(
               path_from_utf16(utf16_until_nul(input_path)))
               ? 1
               : 0;
  } catch (...) {
    return 0;
  }
}

extern "C" int32_t export_players_with_options(const quillfen_utf16* input_path,
                                               const quillfen_utf16* output_path, int32_t kind,
                                               uint32_t options) {
  return export_players_with_roster(input_path, output_path, kind, options, nullptr, nullptr);
}

extern "C" int32_t export_players(const quillfen_utf16* input_path,
                                  const quillfen_utf16* output_path, int32_t kind) {
  return export_players_with_options(input_path, output_path, kind, 0);
}
