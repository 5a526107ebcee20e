// A fresh folder per test, removed with everything in it when the owner goes away.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quillfen::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// The path as UTF-8 text, the form in which environment variables and settings take it.
std::string utf8_path(const std::filesystem::path& path);

// Whole-file helpers for fixtures; they fail the calling test on an I/O error.
void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);

}  // namespace quillfen::test
