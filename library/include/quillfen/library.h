// The battle export library's only public interface: plain functions with
// unmangled names and the quillfen_ prefix, linked into quillfen.exe and
// quillfen-export. A caller makes one context per publisher it talks to
// (quillfen_context_from_environment), loads their tank data, hands over what
// the player chose (region, application ids) and exports recordings with it.
//
// Rules of the boundary:
//  - Paths are NUL-terminated UTF-16 strings. They are converted losslessly, so an
//    unpaired surrogate reaches the file system unchanged on Windows.
//  - Nothing throws across this boundary; failures are only ever reported through
//    the result (quillfen_export: 0 success, 1 failure, -1 for a null pointer).
//  - Everything inside the library is UTF-8. A context made from the environment
//    logs to %LOCALAPPDATA%\Quillfen\log.txt (nothing is logged without
//    LOCALAPPDATA).
//  - A context may be used from several threads at once; it must outlive every
//    call that uses it.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
typedef char16_t quillfen_utf16;
#else
typedef uint_least16_t quillfen_utf16;
#endif

// The publishers, as quillfen_context_from_environment takes them.
enum {
  QUILLFEN_PUBLISHER_WARGAMING = 0,  // WoT Blitz
  QUILLFEN_PUBLISHER_LESTA = 1       // Tanks Blitz
};

typedef struct quillfen_context quillfen_context;

// A context for `publisher` with the settings of the environment, read now and
// only now: QUILLFEN_WG_API_BASE / QUILLFEN_LESTA_API_BASE,
// QUILLFEN_WG_APPLICATION_IDS / QUILLFEN_LESTA_APPLICATION_IDS,
// QUILLFEN_TANKS_DB_BASE, QUILLFEN_API_REQUESTS_PER_SECOND,
// QUILLFEN_API_REQUESTS_IN_FLIGHT and LOCALAPPDATA, each in place of the build's
// value of the same name. Null for an unknown publisher. Release it with
// quillfen_context_free.
quillfen_context* quillfen_context_from_environment(int32_t publisher);

// Releases a context; null is ignored. No call may still be using it.
void quillfen_context_free(quillfen_context* context);

// The publisher of a context (QUILLFEN_PUBLISHER_*); -1 for null.
int32_t quillfen_context_publisher(const quillfen_context* context);

// 1 when the context's exports can mark testers: its settings name a base for the
// tank lists (QUILLFEN_TANKS_DB_BASE, else the build's value; a lone "/" names
// none). 0 otherwise and for null.
int32_t quillfen_tester_marks_available(const quillfen_context* context);

// Loads the tank data of every context (null entries are skipped), all at once,
// each at most once per context. Blocks for as long as the downloads take. The
// log shows "[tank_db] initializing all databases at startup", then each
// context's lines in the order given, then "[tank_db] initialization complete".
void quillfen_load_tank_data(quillfen_context* const* contexts, int32_t count);

// quillfen_load_tank_data on a thread of its own, for a caller that exports while
// the tank data loads: exports of these contexts started after this call wait for
// the load before they use tank data, while their statistics requests are already
// out, and their log lines come after the load's. Release the result with
// quillfen_finish_tank_data_load, which waits for the load. When no thread can be
// started the load runs here. Null only when out of memory (nothing loaded then).
typedef struct quillfen_tank_data_load quillfen_tank_data_load;
quillfen_tank_data_load* quillfen_start_tank_data_load(quillfen_context* const* contexts,
                                                       int32_t count);
void quillfen_finish_tank_data_load(quillfen_tank_data_load* load);

// Options of quillfen_export, or-ed together into quillfen_export_options.flags.
enum {
  // Also ask every player's battles and win rate in the tank of this battle and
  // write them as tank_battles / tank_win_rate. Best effort: a missing answer
  // leaves the members out, it never fails the export.
  QUILLFEN_EXPORT_TANK_STATISTICS = 1
};

// As soon as the roster is known and its statistics requests are in flight,
// on_roster is called once, on the calling thread, with the players file that the
// roster alone makes (NUL-terminated UTF-8 in the players file's format: tanks,
// platoons and clans, no statistics, no tester marks) and `roster_context`. The
// text lives only during the call. The call should return quickly: the tester
// requests wait for it. It is not made when the recording cannot be read or no
// request can be made (no application id).
typedef void (*quillfen_roster_callback)(const char* roster_players_file, void* context);

// Non-zero: abandon the export now. Called on the exporting thread between
// requests, in the waits for request tokens and retries, and while a request is
// in flight (at least every 50 ms).
typedef int32_t (*quillfen_cancel_check)(void* context);

typedef struct quillfen_export_options {
  uint32_t flags;                       // QUILLFEN_EXPORT_TANK_STATISTICS, or-ed;
                                        // unknown bits are ignored
  quillfen_roster_callback on_roster;   // may be null
  void* roster_context;
  quillfen_cancel_check is_cancelled;   // may be null
  void* cancel_context;
  const char* author_hint;              // UTF-8 name of the recording folder the
                                        // capture came from; null or "" when none
} quillfen_export_options;

// Turns one recording (a data stream or a replay archive) into one players file,
// asking the context's publisher (null options = all zero). Returns 0 on success,
// 1 on failure, -1 when the context or a path pointer is null; the cause is then
// quillfen_last_export_failure's.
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
int32_t quillfen_export(quillfen_context* context, const quillfen_utf16* input_path,
                        const quillfen_utf16* output_path, const quillfen_export_options* options);

// 1 when the recording reads as the export reads it and its roster names at least
// one player; 0 otherwise (null path, unreadable file, or a data file caught
// before the game wrote the roster: its export would succeed with an empty list).
// Logs nothing and sends no request.
int32_t quillfen_recording_has_roster(const quillfen_utf16* input_path);

// The first four bytes of every recording's data stream, read little-endian: what
// a caller that copies a recording while the game writes it may check first.
#define QUILLFEN_RECORDING_MAGIC 0x12345678u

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

// The cause of the last quillfen_export call made on the calling thread
// (QUILLFEN_FAILURE_NONE after a success, QUILLFEN_FAILURE_OTHER for a null path
// or before any export). Each thread has its own, so a worker's export never
// changes what another thread reads.
int32_t quillfen_last_export_failure(void);

// Why the last quillfen_export call on the calling thread failed, in English UTF-8
// ("" after a success or when no reason is known). The text stays valid until the
// thread's next export.
const char* quillfen_last_export_failure_message(void);

// The application ids the player entered for the context's publisher,
// comma-separated UTF-8; null or empty forgets them. They are used when the
// context's environment did not set QUILLFEN_WG_APPLICATION_IDS /
// QUILLFEN_LESTA_APPLICATION_IDS, before the build-time value. The library copies
// the text and never logs it. Null context: nothing happens.
void quillfen_set_application_ids(quillfen_context* context, const char* ids);

// 1 when at least one application id is configured for the context (environment,
// player or build), else 0 (also for null).
int32_t quillfen_has_application_ids(quillfen_context* context);

// Asks the context's API once (up to 8 s) whether it accepts `id`. Returns
// QUILLFEN_FAILURE_NONE when it does, QUILLFEN_FAILURE_NO_APPLICATION_ID for a
// null or empty id, otherwise the cause (refused, request limit, unreachable, API
// error; QUILLFEN_FAILURE_OTHER for a null context). Blocks; the id is masked in
// the log.
int32_t quillfen_check_application_id(quillfen_context* context, const char* id);

// The region whose public API host the context asks (statistics, tester check,
// id check, tank encyclopedia) when no API base is configured, for a publisher
// with regional hosts (Wargaming): "na" North America, "asia" Asia, anything else
// (also null) Europe, which is also the choice before any call. Compared exactly
// ("NA" is Europe). May be called from any thread at any time; each export, id
// check and tank load reads the region when it starts. Null context: nothing.
void quillfen_set_region(quillfen_context* context, const char* region);

// A battle is about to need the API: opens the connections that the context's
// next export will send its requests over (name lookup, TCP, TLS, proxy settings),
// to the API host of the region set now. Returns at once; the work runs on the
// library's own threads and ends with the context (quillfen_context_free waits
// for it, giving up what is in flight). No application id is sent and no request
// of any id's budget is spent: each connection carries one HEAD request to the
// API's origin, whose answer is not used. A call while the connections of an
// earlier one are still opening does nothing. The connections stay in the pool
// until the server or the pool closes them as idle. Null context: nothing.
void quillfen_prepare_connection(quillfen_context* context);

// Reads the battle a finished replay archive holds (UTF-16 path). Returns a UTF-8 JSON object: the
// entry that `quillfen-export history` writes for this battle. The caller frees it with
// quillfen_free_battle. Null when the file is not a readable archive (or a null path); then
// quillfen_last_battle_read_failure_message() gives the reason in English UTF-8 (thread-local,
// valid until the next call on the thread).
//
// The object's members: arena_id (a decimal string: the ids pass 2^53), started_at (Unix
// seconds), duration_s (whole seconds), map, mode (the arena bonus type), game_version,
// author_account_id, author_nickname, tank_id (the author's), result ("win", "loss", "draw"),
// finish_reason, the author's damage_dealt, kills, xp, credits and survived (true/false), and
// players: [{account_id, nickname, clan_tag ("" when none), team (1 or 2), tank_id,
// platoon_mate_ids}], whoever had a vehicle. Without battle_results.dat in the archive the
// players come from the recording (an empty list when its roster cannot be read) and result,
// finish_reason and the author's results are null. An archive the game is still writing is
// not readable yet. Reads the file only; logs nothing.
char* quillfen_read_battle(const quillfen_utf16* archive_path);
void quillfen_free_battle(char* battle);
const char* quillfen_last_battle_read_failure_message(void);

#ifdef __cplusplus
}  // extern "C"
#endif
