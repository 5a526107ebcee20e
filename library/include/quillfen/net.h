// The library's plain HTTP GET for a front end (the version manifest): unmangled
// functions, linked from quillfen_net into quillfen.exe and quillfen-export.
//
// Rules of the boundary:
//  - URLs and bodies are NUL-terminated UTF-8.
//  - Nothing throws across this boundary; every failure is a null result.
//  - quillfen_http_get returns a string owned by the library. Release it with
//    quillfen_http_free_string and nothing else; quillfen_http_free_string(nullptr)
//    does nothing.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// One blocking GET (3 s total limit). Returns the body as NUL-terminated UTF-8,
// or null for a null or invalid URL, a network failure, a status outside 200-299,
// or a body holding a NUL byte.
char* quillfen_http_get(const char* url);

// Releases a string returned by quillfen_http_get; null is ignored.
void quillfen_http_free_string(char* text);

#ifdef __cplusplus
}  // extern "C"
#endif
