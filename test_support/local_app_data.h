// A test program's own application folder: LOCALAPPDATA points into one temporary
// folder for the whole program, set before anything asks for the application data
// folder (which is computed once per process). A program registers it once:
//   [[maybe_unused]] auto* const registered =
//       ::testing::AddGlobalTestEnvironment(new test::LocalAppDataEnvironment);
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "test_support/environment.h"
#include "test_support/temp_dir.h"

namespace quillfen::test {

class LocalAppDataEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    temp_ = std::make_unique<TempDir>();
    // Non-ASCII on purpose: the folder must survive the trip through every API.
    local_ = temp_->path() / u8"Локальные данные";
    std::filesystem::create_directories(local_);
    set_environment("LOCALAPPDATA", utf8_path(local_));
  }
  void TearDown() override { temp_.reset(); }
  static std::filesystem::path local() { return local_; }

 private:
  std::unique_ptr<TempDir> temp_;
  static inline std::filesystem::path local_;
};

}  // namespace quillfen::test
