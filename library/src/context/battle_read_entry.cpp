// quillfen_read_battle and its companions (include/quillfen/library.h).
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "library/src/context/utf16_path.h"
#include "library/src/history/battle.h"
#include "quillfen/library.h"

namespace {

// One text per thread: a caller must ask for the message on the thread that did the read.
thread_local std::string last_battle_read_failure;

}  // namespace

extern "C" char* quillfen_read_battle(const quillfen_utf16* archive_path) {
  try {
    // Cleared first, so that after a successful read the message is empty.
    last_battle_read_failure.clear();
    if (archive_path == nullptr) {
      last_battle_read_failure = "no path";
      return nullptr;
    }
    const auto path = quillfen::context::path_from_utf16(quillfen::context::utf16_until_nul(archive_path));
    const auto battle = quillfen::history::read_battle(path);
    if (!battle) {
      last_battle_read_failure = battle.error();
      return nullptr;
    }
    const std::string text = quillfen::history::battle_json(battle.value());
    // Allocated with malloc because quillfen_free_battle releases it with free; the extra byte
    // holds the closing NUL.
    auto* out = static_cast<char*>(std::malloc(text.size() + 1));
    if (out == nullptr) {
      last_battle_read_failure = "out of memory";
      return nullptr;
    }
    std::memcpy(out, text.c_str(), text.size() + 1);
    return out;
  } catch (const std::exception&) {
    last_battle_read_failure = "out of memory";
    return nullptr;
  }
}

// Null is allowed, so the result of a failed read may be passed too.
extern "C" void quillfen_free_battle(char* battle) { std::free(battle); }

// The pointer leads into this thread's string, so it must be copied before the thread's next read
// changes the text.
extern "C" const char* quillfen_last_battle_read_failure_message(void) {
  return last_battle_read_failure.c_str();
}
