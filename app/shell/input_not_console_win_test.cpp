// quillfen.exe started with a standard input that is not a console (NUL, or a pipe
// whose writer has gone): it says so once and exits with code 1 instead of
// redrawing its menus without end.
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "common/owners.h"
#include "common/utf16.h"
#include "test_support/child_process.h"
#include "test_support/environment.h"
#include "test_support/temp_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

namespace quillfen::shell {
namespace {

namespace fs = std::filesystem;

enum class Input { null_device, pipe_at_end };

UniqueFileHandle open_null_device() {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return UniqueFileHandle(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Runs `program` with `input` as its standard input and NUL as its output, and
// waits at most `limit_ms`. The exit code; nothing when the program did not start
// or had to be ended because it ran past the limit.
std::optional<DWORD> run_without_console_input(const fs::path& program, Input input,
                                               DWORD limit_ms) {
  UniqueFileHandle output = open_null_device();
  UniqueHandle pipe_read, pipe_write;
  UniqueFileHandle null_input;
  HANDLE stdin_handle = nullptr;
  if (input == Input::null_device) {
    null_input = open_null_device();
    stdin_handle = null_input.get();
  } else {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    if (!::CreatePipe(&read, &write, &inherit, 0)) return std::nullopt;
    pipe_read.reset(read);
    pipe_write.reset(write);
    stdin_handle = read;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = stdin_handle;
  startup.hStdOutput = output.get();
  startup.hStdError = output.get();
  std::wstring line = L"\"" + program.native() + L"\"";
  PROCESS_INFORMATION info{};
  const BOOL started = ::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info);
  pipe_write.reset();  // the child's input is now at its end
  if (!started) return std::nullopt;
  UniqueHandle process(info.hProcess);
  UniqueHandle thread(info.hThread);
  if (::WaitForSingleObject(process.get(), limit_ms) != WAIT_OBJECT_0) {
    ::TerminateProcess(process.get(), 99);
    ::WaitForSingleObject(process.get(), 5000);
    return std::nullopt;
  }
  DWORD code = 0;
  if (!::GetExitCodeProcess(process.get(), &code)) return std::nullopt;
  return code;
}

// The end of a log, which runs to megabytes when the menus spin.
std::string tail_of(const std::string& log) {
  return log.size() > 600 ? "..." + log.substr(log.size() - 600) : log;
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(InputNotConsole, OneLineInTheChosenLanguageAndExitCodeOne) {
  struct Case {
    const char* what;
    Input input;
    const char* stored_language;  // null: a first start, no config.json
    int language;
  };
  const Case cases[] = {
      {"NUL, English", Input::null_device, "en", i18n::english},
      {"pipe at its end, Ukrainian", Input::pipe_at_end, "uk", i18n::ukrainian},
      {"pipe at its end, first start", Input::pipe_at_end, nullptr, i18n::russian},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A copy in a folder of its own, so that no file beside the build's program
    // is taken for an older version's settings.
    test::TempDir dir;
    fs::create_directories(dir / "bin");
    fs::create_directories(dir / "local" / "Quillfen");
    const fs::path program = dir / "bin" / "quillfen.exe";
    fs::copy_file(test::sibling_program("quillfen"), program);
    if (c.stored_language != nullptr) {
      test::write_file(dir / "local" / "Quillfen" / "config.json",
                       std::string(R"({"lang": ")") + c.stored_language + R"("})");
    }
    test::ScopedEnvironment local("LOCALAPPDATA", test::utf8_path(dir / "local"));

    EXPECT_EQ(run_without_console_input(program, c.input, 30000), std::optional<DWORD>(1));

    i18n::load_language(c.language);
    const std::string said = unicode::utf16_to_utf8(
        std::wstring_view(i18n::localized(i18n::keys::input_not_console)),
        unicode::LoneSurrogates::replace);
    ASSERT_FALSE(said.empty());
    const std::string log = test::read_file(dir / "local" / "Quillfen" / "log.txt");
    EXPECT_EQ(count(log, said + "\r\n"), 1u) << tail_of(log);
    // Nothing after it: no menu was drawn, no prompt was logged.
    EXPECT_TRUE(log.ends_with(said + "\r\n")) << tail_of(log);
  }
}

}  // namespace
}  // namespace quillfen::shell
