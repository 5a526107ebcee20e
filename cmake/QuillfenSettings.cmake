# Values that are ours to choose. Each one is a build-time default here and is
# overridden at run time by the environment variable of the same name.
# Nothing secret or site-specific lives in the source: an empty value means
# "not configured" and the code that needs it says how to set it.
set(QUILLFEN_WG_API_BASE "" CACHE STRING
    "Origin of the Wargaming API (empty: the public host of the chosen region)")
set(QUILLFEN_LESTA_API_BASE "https://api.tanki.su" CACHE STRING
    "Origin of the Lesta API")
set(QUILLFEN_WG_APPLICATION_IDS "" CACHE STRING
    "Comma-separated Wargaming application ids")
set(QUILLFEN_LESTA_APPLICATION_IDS "" CACHE STRING
    "Comma-separated Lesta application ids")
set(QUILLFEN_TANKS_DB_BASE "" CACHE STRING
    "Base URL of tanks_wargaming.json and tanks_lesta.json (empty: the publishers' encyclopedia)")
set(QUILLFEN_API_REQUESTS_PER_SECOND "10" CACHE STRING
    "Requests per second that the export sends with one application id (the publishers' limit)")
set(QUILLFEN_API_REQUESTS_IN_FLIGHT "8" CACHE STRING
    "Requests that one export keeps in flight at once")
# The update check and the contact lines: empty (not asked, not shown) until a
# release sets them (scripts/release.sh passes them on).
set(QUILLFEN_MANIFEST_URL "" CACHE STRING
    "URL of the version manifest (empty: no update check)")
set(QUILLFEN_CHANNEL_URL "" CACHE STRING
    "Link to the product's channel, shown in the credits lines (empty: not shown)")
set(QUILLFEN_AUTHOR_TELEGRAM "" CACHE STRING
    "The author's messenger link, shown on the about screen (empty: not shown)")
set(QUILLFEN_AUTHOR_DISCORD "" CACHE STRING
    "The author's chat handle, shown on the about screen (empty: not shown)")

configure_file(${CMAKE_CURRENT_LIST_DIR}/build_settings.h.in
               ${CMAKE_BINARY_DIR}/generated/quillfen/build_settings.h @ONLY)
add_library(quillfen_build_settings INTERFACE)
target_include_directories(quillfen_build_settings INTERFACE ${CMAKE_BINARY_DIR}/generated)
