// Finding a running program by its executable's name, for the tools that drive or
// watch the program from outside (Windows only).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quillfen {

// The process id of the newest process whose executable is named `exe_name`
// (compared without case): a test may leave an older instance shutting down.
// Nothing when none runs or the process list cannot be read.
std::optional<std::uint32_t> find_process(std::wstring_view exe_name);

}  // namespace quillfen
