// A console screen buffer of the test's own, made the standard output for as long
// as the object lives, so that code which writes to the console can be read back
// cell by cell, text and colour.
#pragma once

#include "common/owners.h"

#include <windows.h>

#include <string>

namespace quillfen::test {

class ConsoleBuffer {
 public:
  ConsoleBuffer();
  ~ConsoleBuffer();
  ConsoleBuffer(const ConsoleBuffer&) = delete;
  ConsoleBuffer& operator=(const ConsoleBuffer&) = delete;

  // False when no console could be had; GetLastError() says why.
  bool ready() const { return buffer_.valid(); }
  HANDLE handle() const { return buffer_.get(); }

  // Row `y`'s text without its trailing blanks.
  std::wstring row(SHORT y) const;
  // The attribute of the first cell of row `y`.
  WORD attribute(SHORT y) const;
  // The attribute that the next text written will get.
  WORD current_attribute() const;

 private:
  UniqueFileHandle buffer_;
  HANDLE previous_ = nullptr;
};

}  // namespace quillfen::test
