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

// A program started and not waited for, so that a test can kill it at a moment of
// its choosing. Killed (and waited for) when the owner goes away.
class RunningProgram {
 public:
  // Nothing when the program could not be started.
  static std::optional<RunningProgram> start(const std::filesystem::path& program,
                                             const std::vector<std::filesystem::path>& args);
  // Waits for its end: its exit status, or nothing when it did not exit by itself.
  std::optional<int> wait();
  // Kills it at once (SIGKILL, TerminateProcess), as a crash or the task manager
  // would, and waits for its end. True when it was still running then.
  bool kill();

  RunningProgram(RunningProgram&& other) noexcept;
  RunningProgram& operator=(RunningProgram&&) = delete;
  RunningProgram(const RunningProgram&) = delete;
  ~RunningProgram();

 private:
  explicit RunningProgram(long long id) : id_(id) {}
  long long id_;  // the process id, or the process handle on Windows; 0 when none
};

}  // namespace quillfen::test
