/*
 * Writes the bytes to a new file beside the target and renames it over the target only once
 * writing, flushing and closing have all succeeded.
 */
#include "common/file_replace.h"

#include "common/file_write.h"
#include "common/owners.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace quillfen::files {

bool replace_file(const std::filesystem::path& target, std::string_view bytes) noexcept {
  try {
    std::filesystem::path temp;
    UniqueFileDescriptor fd;
    // O_EXCL: never write through a name that someone else created.
    for (int attempt = 0; attempt < 8 && !fd; ++attempt) {
      temp = target;
      temp += temporary_suffix();
      fd.reset(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      // Only a name already taken is worth another suffix; other errors end the attempt.
      if (!fd && errno != EEXIST) return false;
    }
    if (!fd) return false;

    const bool written = write_all(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    // Releasing first lets the close result be checked without the owner closing the descriptor
    // again.
    const int closed = ::close(fd.release());
    if (!written || closed != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
      ::unlink(temp.c_str());
      return false;
    }
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace quillfen::files
