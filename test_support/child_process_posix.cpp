/*
 * Starts sibling programs with posix_spawn and collects their exit status with waitpid.
 * RunningProgram owns one child through id_: wait and kill both set it to 0 before reaping, so a
 * child is reaped once and later calls, the destructor's included, do nothing.
 */
#include "test_support/child_process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>

extern char** environ;

namespace quillfen::test {

std::filesystem::path sibling_program(const std::string& name) {
  // /proc/self/exe links to the running binary, so the result does not depend on the working
  // directory.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

namespace {

std::optional<pid_t> spawn(const std::filesystem::path& program,
                           const std::vector<std::filesystem::path>& args) {
  std::vector<std::string> text{program.string()};
  for (const auto& arg : args) text.push_back(arg.string());
  std::vector<char*> argv;
  // The pointers are taken only once text is full: growing the vector could move the strings and
  // leave argv dangling.
  for (auto& t : text) argv.push_back(t.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawn(&pid, text[0].c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return std::nullopt;
  }
  return pid;
}

}  // namespace

std::optional<RunningProgram> RunningProgram::start(const std::filesystem::path& program,
                                                    const std::vector<std::filesystem::path>& args) {
  const std::optional<pid_t> pid = spawn(program, args);
  if (!pid) return std::nullopt;
  return RunningProgram(*pid);
}

std::optional<int> RunningProgram::wait() {
  if (id_ == 0) return std::nullopt;
  const auto pid = static_cast<pid_t>(id_);
  id_ = 0;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    // A signal arriving in the test process interrupts the wait, which is then simply repeated.
    if (errno != EINTR) return std::nullopt;
  }
  // A child ended by a signal has no exit status and gives nothing.
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

bool RunningProgram::kill() {
  if (id_ == 0) return false;
  const auto pid = static_cast<pid_t>(id_);
  id_ = 0;
  (void)::kill(pid, SIGKILL);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  // A child that had already exited stays a zombie until reaped, so its status shows a normal exit
  // and the result is false.
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// Clearing the source keeps its destructor from killing the child that now belongs to the new
// object.
RunningProgram::RunningProgram(RunningProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }

RunningProgram::~RunningProgram() { (void)kill(); }

std::optional<int> run_program(const std::filesystem::path& program,
                               const std::vector<std::filesystem::path>& args) {
  std::optional<RunningProgram> running = RunningProgram::start(program, args);
  if (!running) return std::nullopt;
  return running->wait();
}

}  // namespace quillfen::test
