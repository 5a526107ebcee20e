/*
 * Loops over write until the bytes are used up, and builds the shared-file append on that loop
 * under the process-wide lock.
 */
#include "common/file_write.h"

#include "common/append_lock.h"
#include "common/owners.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quillfen {

bool write_all(NativeFile fd, std::string_view bytes) noexcept {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    // An interrupted call wrote nothing, so the same bytes are offered again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool append_to_file(const std::filesystem::path& path, std::string_view bytes) noexcept {
  try {
    std::lock_guard<std::mutex> serial(append_lock());
    // Declared after the lock, so the file is closed before the lock is released.
    UniqueFileDescriptor file(
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (!file) return false;
    return write_all(file.get(), bytes);
  } catch (...) {
    return false;  // the lock could not be taken
  }
}

}  // namespace quillfen
