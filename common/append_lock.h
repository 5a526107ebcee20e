// One lock for every append to a shared file (log.txt) made by this process.
//
// The front end and the statically linked export library both append to log.txt,
// each with its own operating-system append. Between processes that is enough, but
// Wine carries out an append as "find the end, then write there", and two threads of
// one process can then land on the same offset and one line is lost. Taking this lock
// around each append keeps our own lines whole everywhere; it costs nothing next to
// opening the file.
#pragma once

#include <mutex>

namespace quillfen {

inline std::mutex& append_lock() {
  static std::mutex lock;
  return lock;
}

}  // namespace quillfen
