// The export's C entry point: argument checks, path conversion and the guarantee
// that nothing thrown inside ever crosses into the caller.
#include "quillfen/library.h"

#include "library/src/commands/export_players/export_pipeline.h"
#include "library/src/lib/utf16_path.h"

#include <cstdint>
#include <string>

namespace {

// Per thread, because the manual and the automatic flow may export at once.
thread_local std::int32_t last_failure = QUILLFEN_FAILURE_OTHER;
thread_local std::string last_failure_message;

}  // namespace

// Answers for the calling thread only, so it has to be asked on the thread that ran the export.
// Before any export there it gives QUILLFEN_FAILURE_OTHER.
extern "C" int32_t last_export_failure(void) { return last_failure; }

// The pointer refers to this thread's string and holds only until the thread's next export; a
// caller that needs the text longer must copy it.
extern "C" const char* last_export_failure_message(void) { return last_failure_message.c_str(); }

// Gives -1 for a null path, 0 for success and 1 for a failed export or an exception. The other two
// export functions end up here, so these codes and the failure state are theirs as well.
extern "C" int32_t export_players_with_roster(const quillfen_utf16* input_path,
                                              const quillfen_utf16* output_path, int32_t kind,
                                              uint32_t options,
                                              quillfen_roster_callback on_roster,
                                              void* context) {
  // Set before anything can go wrong, so that a null path or an exception during the export does
  // not leave the previous call's outcome in place.
  last_failure = QUILLFEN_FAILURE_OTHER;
  last_failure_message.clear();
  if (input_path == nullptr || output_path == nullptr) return -1;
  try {
    using quillfen::library::path_from_utf16;
    using quillfen::library::utf16_until_nul;
    quillfen::export_players::ExportRequest request;
    request.input = path_from_utf16(utf16_until_nul(input_path));
    request.output = path_from_utf16(utf16_until_nul(output_path));
    request.kind = kind;
    // Tests a single bit, so other bits in `options` have no effect here.
    request.tank_statistics = (options & QUILLFEN_EXPORT_TANK_STATISTICS) != 0;
    if (on_roster != nullptr) {
      // The function pointer and `context` are captured by value. The text passed on is borrowed
      // from the string argument, so the callback must copy what it wants to keep.
      request.on_roster = [on_roster, context](const std::string& roster) {
        on_roster(roster.c_str(), context);
      };
    }
    const auto result = quillfen::export_players::run_export(request);
    last_failure = result ? QUILLFEN_FAILURE_NONE : static_cast<std::int32_t>(result.cause);
    last_failure_message = result.message;
    return result ? 0 : 1;
  } catch (...) {
    return 1;
  }
}

// Returns 0 for a null path and for any exception as well as for a recording without a roster, so
// the caller can't tell these apart. The export's failure state is left untouched.
extern "C" int32_t recording_has_roster(const quillfen_utf16* input_path) {
  if (input_path == nullptr) return 0;
  try {
    using quillfen::library::path_from_utf16;
    using quillfen::library::utf16_until_nul;
    return quillfen::export_players::recording_holds_roster(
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

// Passes 0 as options, so no tank statistics are requested, and the function it calls adds the
// null callback.
extern "C" int32_t export_players(const quillfen_utf16* input_path,
                                  const quillfen_utf16* output_path, int32_t kind) {
  return export_players_with_options(input_path, output_path, kind, 0);
}
