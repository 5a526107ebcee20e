// The export's C entry points: argument checks, path conversion, the context's
// log sink for the length of the call, and the guarantee that nothing thrown
// inside ever crosses into the caller.
#include "quillfen/library.h"

#include "library/src/context/context_handle.h"
#include "library/src/context/utf16_path.h"
#include "library/src/export/export_pipeline.h"

#include <cstdint>
#include <string>

namespace {

// The cause leaves quillfen_export through a plain cast, so the enum's numbers have to match the C
// constants; a change to this one on either side stops the build.
static_assert(static_cast<int32_t>(quillfen::publisher_api::FailureCause::cancelled) ==
              QUILLFEN_FAILURE_CANCELLED);

// Per thread, so that what one thread reads after its export is that export's
// cause, whatever other threads of the caller export meanwhile.
thread_local std::int32_t last_failure = QUILLFEN_FAILURE_OTHER;
thread_local std::string last_failure_message;

}  // namespace

extern "C" int32_t quillfen_last_export_failure(void) { return last_failure; }

// The pointer leads into this thread's own string, which the next quillfen_export on the thread
// clears, so a caller that needs the text longer copies it first.
extern "C" const char* quillfen_last_export_failure_message(void) {
  return last_failure_message.c_str();
}

extern "C" int32_t quillfen_export(quillfen_context* handle, const quillfen_utf16* input_path,
                                   const quillfen_utf16* output_path,
                                   const quillfen_export_options* options) {
  // Reset before the argument check, so that a return of -1 or an exception out of run_export
  // leaves the general cause and no text, not those of the thread's previous export.
  last_failure = QUILLFEN_FAILURE_OTHER;
  last_failure_message.clear();
  if (handle == nullptr || input_path == nullptr || output_path == nullptr) return -1;
  // Null options become a zeroed struct, so the checks below find no flags, no callbacks and no
  // hint.
  const quillfen_export_options chosen = options != nullptr ? *options : quillfen_export_options{};
  try {
    using quillfen::context::path_from_utf16;
    using quillfen::context::utf16_until_nul;
    quillfen::context::Context& context = handle->context;
    const quillfen::context::ScopedLogSink sink(context.environment().log);
    quillfen::exporting::ExportRequest request;
    request.input = path_from_utf16(utf16_until_nul(input_path));
    request.output = path_from_utf16(utf16_until_nul(output_path));
    request.api = context.api_target();
    // Borrowed, not copied: the handle has to stay alive until run_export returns.
    request.tanks = &context.tanks();
    request.tank_source = context.tank_source();
    request.tank_statistics = (chosen.flags & QUILLFEN_EXPORT_TANK_STATISTICS) != 0;
    if (chosen.on_roster != nullptr) {
      // The text belongs to the string passed in, so a callback that wants to keep the roster has
      // to copy it.
      request.on_roster = [on_roster = chosen.on_roster,
                           roster_context = chosen.roster_context](const std::string& roster) {
        on_roster(roster.c_str(), roster_context);
      };
    }
    if (chosen.is_cancelled != nullptr) {
      request.is_cancelled = [is_cancelled = chosen.is_cancelled,
                              cancel_context = chosen.cancel_context] {
        return is_cancelled(cancel_context) != 0;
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

// A null path and an exception both answer 0, the same as a recording without a roster, so the
// caller cannot tell them apart. The thread's last failure stays as it was.
extern "C" int32_t quillfen_recording_has_roster(const quillfen_utf16* input_path) {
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
