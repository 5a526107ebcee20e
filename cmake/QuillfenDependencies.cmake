# Every dependency comes from a Debian package (scripts/setup.sh installs them).

set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

# Header-only packages live in /usr/include. The cross build must not see the rest
# of the host's headers, so it gets a folder holding links to just these.
set(QUILLFEN_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${QUILLFEN_HOST_HEADERS})
foreach(hdr IN ITEMS nlohmann)
  if(NOT EXISTS /usr/include/${hdr})
    message(FATAL_ERROR "/usr/include/${hdr} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${hdr} ${QUILLFEN_HOST_HEADERS}/${hdr} SYMBOLIC)
endforeach()
add_library(quillfen_header_only_deps INTERFACE)
target_include_directories(quillfen_header_only_deps SYSTEM INTERFACE ${QUILLFEN_HOST_HEADERS})

if(WIN32)
  # Debian ships GoogleTest as source for other toolchains.
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # googletest 1.12 defines the GTest:: aliases itself.
else()
  find_package(GTest REQUIRED)
  find_package(CURL REQUIRED)
  if(NOT QUILLFEN_SANITIZE)
    find_package(benchmark REQUIRED)
  endif()
endif()
