/*
 * Gives the test a console and redirects standard output to a separate screen buffer, whose cells
 * the reading methods query directly. The destructor puts the former output handle back.
 */
#include "test_support/console_buffer_win.h"

namespace quillfen::test {

ConsoleBuffer::ConsoleBuffer() {
  // ctest hands the program pipes, not a console: take a fresh one (under Wine its
  // host needs the X display that the test script provides).
  ::FreeConsole();
  // On an early return buffer_ stays empty, so ready() is false and the destructor leaves standard
  // output alone.
  if (!::AllocConsole()) return;
  buffer_.reset(::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                            CONSOLE_TEXTMODE_BUFFER, nullptr));
  if (!buffer_) return;
  previous_ = ::GetStdHandle(STD_OUTPUT_HANDLE);
  ::SetStdHandle(STD_OUTPUT_HANDLE, buffer_.get());
}

ConsoleBuffer::~ConsoleBuffer() {
  // Runs before the member buffer_ is destroyed, so standard output stops naming the buffer first.
  if (buffer_) ::SetStdHandle(STD_OUTPUT_HANDLE, previous_);
}

std::wstring ConsoleBuffer::row(SHORT y) const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(buffer_.get(), &info);
  // Sized to the buffer's full width, one character for each column.
  std::wstring text(static_cast<std::size_t>(info.dwSize.X), L' ');
  DWORD read = 0;
  ::ReadConsoleOutputCharacterW(buffer_.get(), text.data(), static_cast<DWORD>(text.size()),
                                {0, y}, &read);
  text.resize(read);
  while (!text.empty() && text.back() == L' ') text.pop_back();
  return text;
}

WORD ConsoleBuffer::attribute(SHORT y) const {
  WORD attr = 0;
  DWORD read = 0;
  ::ReadConsoleOutputAttribute(buffer_.get(), &attr, 1, {0, y}, &read);
  return attr;
}

WORD ConsoleBuffer::current_attribute() const {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  ::GetConsoleScreenBufferInfo(buffer_.get(), &info);
  return info.wAttributes;
}

}  // namespace quillfen::test
