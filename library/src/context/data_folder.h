// The library's own folder: %LOCALAPPDATA%\Quillfen, the same application data
// folder where the front end keeps config.json and log.txt.
#pragma once

#include <filesystem>
#include <optional>

namespace quillfen::context {

// The folder (not created here), or nothing without LOCALAPPDATA.
std::optional<std::filesystem::path> data_folder();

}  // namespace quillfen::context
