// Locating checked-in fixtures from a test, natively and under Wine.
#pragma once

#include <filesystem>
#include <string_view>

namespace quillfen::test {

// The repository's root folder. ctest passes it in QUILLFEN_SOURCE_DIR; under Wine
// the Unix path is mapped onto drive Z:, where Wine shows the Unix root.
std::filesystem::path source_dir();

// source_dir() / relative, for fixtures such as "library/testdata/x.bin".
std::filesystem::path source_path(std::string_view relative);

}  // namespace quillfen::test
