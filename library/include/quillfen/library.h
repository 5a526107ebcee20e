// The battle export library's only public interface: plain functions with
// unmangled names, linked into quillfen.exe and quillfen-export. The functions
// from tank_db_init_all to http_free_string are the export's core (one export
// entry, quillfen_export_players, and the older ones that wrap it); the others let
// a front end say why an export failed and hand over what the player chose: the
// application ids and the Wargaming region.
//
// Rules of the boundary:
//  - Paths are NUL-terminated UTF-16 strings. They are converted losslessly, so an
//    unpaired surrogate reaches the file system unchanged on Windows.
//  - Nothing throws across this boundary; failures are only ever reported through
//    the result (export_players: 0 success, 1 failure, -1 for a null path pointer;
//    http_get: null).
//  - http_get returns a string owned by the library. Release it with
//    http_free_string and nothing else; http_free_string(nullptr) does nothing.
//  - Everything inside the library is UTF-8. Log lines go to
//    %LOCALAPPDATA%\Quillfen\log.txt (nothing is logged without LOCALAPPDATA).
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
typedef char16_t quillfen_utf16;
#else
typedef uint_least16_t quillfen_utf16;
#endif

// Loads the Wargaming tank list and then the Lesta one, each at most once per
// process. Blocks for as long as the downloads take.
void tank_db_init_all(void);

// Selects the tank database of later lookups: 1 Lesta, anything else Wargaming.
void set_client_kind(int32_t kind);

// Turns one recording (a data stream or a replay archive) into one players file.
// Only the low byte of kind counts for the statistics API: non-zero means Lesta.
// Returns 0 on success, 1 on failure, -1 when either path pointer is null.
int32_t export_players(const quillfen_utf16* input_path, const quillfen_utf16* output_path,
                       int32_t kind);

// Options of export_players_with_options, or-ed together.
enum {
  // Also ask every player's battles and win rate in the tank of this battle and
  // write them as tank_battles / tank_win_rate. Best effort: a missing answer
  // leaves the members out, it never fails the export.
  QUILLFEN_EXPORT_TANK_STATISTICS = 1
};

// export_players with options; export_players is this with options 0. Unknown
// option bits are ignored.
int32_t export_players_with_options(const quillfen_utf16* input_path,
                                    const quillfen_utf16* output_path, int32_t kind,
                                    uint32_t options);

// export_players_with_options with one more step: as soon as the roster is known
// and its statistics requests are in flight, `on_roster` is called once, on the
// calling thread, with the players file that the roster alone makes (NUL-terminated
// UTF-8 in the players file's format: tanks, platoons and clans, no statistics, no
// tester marks) and `context`. The text lives only during the call. The call should
// return quickly: the tester requests wait for it. It is not made when the
// recording cannot be read or no request can be made (no application id), and a
// null `on_roster` makes this export_players_with_options. The players file written
// at the end is the one export_players_with_options writes with the same options;
// results and last_export_failure alike.
typedef void (*quillfen_roster_callback)(const char* roster_players_file, void* context);
int32_t export_players_with_roster(const quillfen_utf16* input_path,
                                   const quillfen_utf16* output_path, int32_t kind,
                                   uint32_t options, quillfen_roster_callback on_roster,
                                   void* context);

// Non-zero: abandon the export now. Called on the exporting thread between
// requests, in the waits for request tokens and retries, and while a request is
// in flight (at least every 50 ms).
typedef int32_t (*quillfen_cancel_check)(void* context);

typedef struct quillfen_export_options {
  uint32_t flags;                       // QUILLFEN_EXPORT_TANK_STATISTICS, or-ed
  quillfen_roster_callback on_roster;   // may be null
  void* roster_context;
  quillfen_cancel_check is_cancelled;   // may be null
  void* cancel_context;
  const char* author_hint;              // UTF-8 name of the recording folder the
                                        // capture came from; null or "" when none
} quillfen_export_options;

// One export with options (null options = all zero). Same results and
// last_export_failure as export_players. The older entry points above are this
// call with fewer options.
//
// Cancelling: once is_cancelled answers non-zero the call returns within about
// 100 ms with QUILLFEN_FAILURE_CANCELLED. No further request is sent, a request in
// flight is abandoned, no players file is written (an earlier one stays) and no
// further callback is made. is_cancelled is only ever called on the calling thread.
//
// The author: the player whose name the recording's login packet holds, matched
// after full Unicode lower-casing; when the recording holds no login packet, the
// player named by author_hint under the same rule. The author is marked
// ("is_author": true) both in the roster handed to on_roster and in the players file.
int32_t quillfen_export_players(const quillfen_utf16* input_path,
                                const quillfen_utf16* output_path, int32_t kind,
                                const quillfen_export_options* options);

// 1 when the recording reads as the export reads it and its roster names at least
// one player; 0 otherwise (null path, unreadable file, or a data file caught
// before the game wrote the roster: its export would succeed with an empty list).
// Logs nothing and sends no request.
int32_t recording_has_roster(const quillfen_utf16* input_path);

// Why an export or an id check failed, in the kinds a player can act on.
enum {
  QUILLFEN_FAILURE_NONE = 0,                    // success
  QUILLFEN_FAILURE_OTHER = 1,                   // recording, output file, anything else
  QUILLFEN_FAILURE_NO_APPLICATION_ID = 2,       // no id configured for the publisher
  QUILLFEN_FAILURE_APPLICATION_ID_REFUSED = 3,  // the API refused the id
  QUILLFEN_FAILURE_REQUEST_LIMIT = 4,           // the API's request limit was exceeded
  QUILLFEN_FAILURE_API_UNREACHABLE = 5,         // no network, no answer, time-out
  QUILLFEN_FAILURE_API_ERROR = 6,               // 5xx, garbage, SOURCE_NOT_AVAILABLE
  QUILLFEN_FAILURE_CANCELLED = 7                // abandoned by is_cancelled
};

// The cause of the last export_players call made on the calling thread
// (QUILLFEN_FAILURE_NONE after a success, QUILLFEN_FAILURE_OTHER for a null path
// or before any export). Each thread has its own, so a worker's export never
// changes what another thread reads.
int32_t last_export_failure(void);

// Why the last export_players call on the calling thread failed, in English UTF-8
// ("" after a success or when no reason is known). The text stays valid until the
// thread's next export.
const char* last_export_failure_message(void);

// The application ids the player entered for a publisher (kind 1 Lesta, anything
// else Wargaming), comma-separated UTF-8; null or empty forgets them. They are
// used when the environment variable QUILLFEN_WG_APPLICATION_IDS /
// QUILLFEN_LESTA_APPLICATION_IDS is not set, before the build-time value. The
// library copies the text and never logs it.
void set_application_ids(int32_t kind, const char* ids);

// 1 when at least one application id is configured for the publisher of `kind`
// (environment, player or build), else 0.
int32_t has_application_ids(int32_t kind);

// Asks the publisher's API once (up to 8 s) whether it accepts `id`. Returns
// QUILLFEN_FAILURE_NONE when it does, QUILLFEN_FAILURE_NO_APPLICATION_ID for a
// null or empty id, otherwise the cause (refused, request limit, unreachable, API
// error). Blocks; the id is masked in the log.
int32_t check_application_id(int32_t kind, const char* id);

// The Wargaming region whose public API host the library asks (statistics,
// tester check, id check, tank encyclopedia) when QUILLFEN_WG_API_BASE is not
// set: "na" North America, "asia" Asia, anything else (also null) Europe, which
// is also the choice before any call. Compared exactly ("NA" is Europe). May be
// called from any thread at any time; each step that asks the API reads the
// region when it starts.
void set_wg_region(const char* region);

#ifdef __cplusplus
}  // extern "C"
#endif
