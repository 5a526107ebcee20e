// The battle export library's only public interface: five plain functions with
// unmangled names, linked into quillfen.exe and quillfen-export.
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

// One blocking GET (3 s total limit). Returns the body as NUL-terminated UTF-8,
// or null for a null or invalid URL, a network failure, a status outside 200-299,
// or a body holding a NUL byte.
char* http_get(const char* url);

// Releases a string returned by http_get; null is ignored.
void http_free_string(char* text);

#ifdef __cplusplus
}  // extern "C"
#endif
