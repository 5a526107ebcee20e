/*
 * Starts sibling programs with CreateProcessW and waits on their process handles. start joins the
 * program and its arguments into one quoted command line and keeps the process handle in id_ as an
 * integer. wait and kill move that handle into a local owner and set id_ to 0, so whichever runs
 * first uses it up and the destructor's kill then does nothing.
 */
#include "test_support/child_process.h"

#include "common/owners.h"

#include <windows.h>

namespace quillfen::test {
namespace {

// One argument quoted so that CommandLineToArgvW gives it back unchanged.
void append_quoted(std::wstring& line, const std::wstring& arg) {
  // Quoting even plain arguments keeps empty ones and those with spaces whole.
  line.push_back(L'"');
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    // Backslashes are held back until the next character shows their meaning: a\b stays as it is,
    // while a\"b becomes a\\\"b.
    backslashes = 0;
    line.push_back(c);
  }
  // An argument ending in a backslash, such as dir\, becomes "dir\\"; with a single one the
  // closing quote would be read as part of the argument.
  line.append(backslashes * 2, L'\\');  // before the closing quote
  line.push_back(L'"');
}

}  // namespace

std::filesystem::path sibling_program(const std::string& name) {
  std::wstring self(32768, L'\0');
  const DWORD length = ::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
  // The returned length excludes the terminator, so this cuts the unused rest of the buffer.
  self.resize(length);
  return std::filesystem::path(self).parent_path() / (name + ".exe");
}

std::optional<int> run_program(const std::filesystem::path& program,
                               const std::vector<std::filesystem::path>& args) {
  std::optional<RunningProgram> running = RunningProgram::start(program, args);
  if (!running) return std::nullopt;
  return running->wait();
}

std::optional<RunningProgram> RunningProgram::start(const std::filesystem::path& program,
                                                    const std::vector<std::filesystem::path>& args) {
  std::wstring line;
  append_quoted(line, program.native());
  for (const auto& arg : args) {
    line.push_back(L' ');
    append_quoted(line, arg.native());
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // CreateProcessW may modify the command line, hence the writable line.data(). TRUE lets the
  // child inherit the inheritable handles.
  if (!::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, &info)) {
    return std::nullopt;
  }
  // The thread handle is not needed and goes at the end of the scope; the process handle lives on
  // in the returned object.
  UniqueHandle thread(info.hThread);
  return RunningProgram(reinterpret_cast<long long>(info.hProcess));
}

std::optional<int> RunningProgram::wait() {
  if (id_ == 0) return std::nullopt;
  UniqueHandle process(reinterpret_cast<HANDLE>(id_));
  id_ = 0;
  DWORD code = 0;
  if (::WaitForSingleObject(process.get(), INFINITE) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(process.get(), &code)) {
    return std::nullopt;
  }
  // Codes above 0x7FFFFFFF come out negative: 0xC0000005 becomes -1073741819.
  return static_cast<int>(code);
}

bool RunningProgram::kill() {
  if (id_ == 0) return false;
  UniqueHandle process(reinterpret_cast<HANDLE>(id_));
  id_ = 0;
  // A zero timeout only asks for the state. It has to come before the termination, after which the
  // two cases look alike.
  const bool running = ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
  (void)::TerminateProcess(process.get(), 99);
  (void)::WaitForSingleObject(process.get(), INFINITE);
  return running;
}

// The handle has one owner: with its id_ at 0, the source's destructor leaves the process alone.
RunningProgram::RunningProgram(RunningProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }

RunningProgram::~RunningProgram() { (void)kill(); }

}  // namespace quillfen::test
