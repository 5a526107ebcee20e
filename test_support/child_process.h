// Running another of our programs from a test (natively, or under Wine from a
// test program that itself runs under Wine) and waiting for its exit status.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace quillfen::test {

// The program `name` in the folder of the running test program, with the
// platform's executable suffix (".exe" on Windows).
std::filesystem::path sibling_program(const std::string& name);

// Runs `program` with `args` (no shell in between: each argument arrives as
// given), inheriting the environment and the standard handles, and waits for
// it. The exit status, or nothing when the program could not be started.
std::optional<int> run_program(const std::filesystem::path& program,
                               const std::vector<std::filesystem::path>& args);

}  // namespace quillfen::test
