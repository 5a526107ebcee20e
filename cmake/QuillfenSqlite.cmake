# SQLite, built from the amalgamation that scripts/fetch-sqlite.sh puts into
# build/third_party/ (scripts/setup.sh runs it). One static library per preset.
set(QUILLFEN_SQLITE_DIR ${PROJECT_SOURCE_DIR}/build/third_party/sqlite-3.53.2
    CACHE PATH "Folder holding SQLite's sqlite3.c and sqlite3.h")
if(NOT EXISTS ${QUILLFEN_SQLITE_DIR}/sqlite3.c OR NOT EXISTS ${QUILLFEN_SQLITE_DIR}/sqlite3.h)
  message(FATAL_ERROR "${QUILLFEN_SQLITE_DIR} holds no SQLite amalgamation: run scripts/setup.sh")
endif()

add_library(quillfen_sqlite STATIC ${QUILLFEN_SQLITE_DIR}/sqlite3.c)
target_include_directories(quillfen_sqlite SYSTEM PUBLIC ${QUILLFEN_SQLITE_DIR})
# One connection per thread at a time (the history store serialises its callers), so
# SQLite's own connection mutexes are not needed: THREADSAFE=2. Double-quoted strings
# are identifiers only (DQS=0); no extensions are ever loaded; WAL commits fsync only
# at checkpoints (a crash keeps the database consistent, may lose the last commits,
# which indexing redoes).
target_compile_definitions(quillfen_sqlite
    PUBLIC SQLITE_THREADSAFE=2
    PRIVATE SQLITE_DQS=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DEFAULT_WAL_SYNCHRONOUS=1
            SQLITE_DEFAULT_MEMSTATUS=0 SQLITE_OMIT_DEPRECATED SQLITE_OMIT_SHARED_CACHE
            SQLITE_LIKE_DOESNT_MATCH_BLOBS SQLITE_DEFAULT_FOREIGN_KEYS=1 SQLITE_USE_ALLOCA)
# Third-party code: its own warnings are not ours to fix, and it is optimised in every
# build type (the sanitizer preset is Debug), so tests on a database stay fast.
target_compile_options(quillfen_sqlite PRIVATE -w -O2)
if(QUILLFEN_SANITIZE)
  # SQLite is not what the sanitizers and the fuzzers look at: no instrumentation.
  target_compile_options(quillfen_sqlite PRIVATE -fno-sanitize=all)
endif()
if(NOT WIN32)
  target_link_libraries(quillfen_sqlite PUBLIC Threads::Threads ${CMAKE_DL_LIBS} m)
endif()
