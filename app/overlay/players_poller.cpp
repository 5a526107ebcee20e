/*
 * Keeps the overlay's shared player list in step with the players file. Each round asks whether a
 * recording is present, reads and parses the file, then swaps the result in under the players lock
 * and requests a refresh. The loop repeats such rounds until stop is set or the sleep is
 * interrupted.
 */
#include "app/overlay/players_poller.h"

#include <fstream>
#include <system_error>

namespace quillfen::overlay {

namespace fs = std::filesystem;

std::optional<std::string> read_players_file(const fs::path& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxPlayersFileBytes) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was taken gives a short read and is refused here, so half a
  // file is not parsed.
  if (static_cast<std::uintmax_t>(in.gcount()) != size) return std::nullopt;
  // A file that grew since its size was taken is read again next round.
  return bytes;
}

std::chrono::milliseconds poll_players_once(OverlayShared& shared, const PollerHooks& hooks) {
  std::unique_lock<std::timed_mutex> lock;
  if (!hooks.recording_present()) {
    // Without the lock the round changes nothing and leaves the work to the next one.
    if (!shared.lock_players(lock)) return kPollWhileAbsent;
    if (!shared.players.empty()) {
      shared.players.clear();
      lock.unlock();
      shared.dirty.store(true);
      hooks.request_refresh();
    }
    return kPollWhileAbsent;
  }

  bool changed = false;
  std::error_code ec;
  if (fs::is_regular_file(shared.players_path, ec)) {
    // A file that exists but cannot be read leaves the last players on show and requests no
    // refresh.
    if (std::optional<std::string> text = read_players_file(shared.players_path)) {
      // Parsing happens before the lock is taken, so the mutex is held only for the swap.
      PlayersParse parsed = hooks.parse(*text);
      if (!shared.lock_players(lock)) return kPollWhilePresent;
      if (parsed.ok) {
        // An empty but valid list keeps the current status text, since there are no players to
        // show instead.
        if (!parsed.players.empty()) shared.status_text.clear();
        shared.players = std::move(parsed.players);
      } else {
        shared.players.clear();
        shared.status_text = hooks.blocked_text;
      }
      changed = true;
    }
  } else {
    if (!shared.lock_players(lock)) return kPollWhilePresent;
    if (!shared.players.empty()) {
      shared.players.clear();
      changed = true;
    }
  }
  // The lock is not held if the read failed, and unlocking it then would throw. Releasing it here
  // also lets the refresh hook run without the mutex.
  if (lock.owns_lock()) lock.unlock();
  if (changed) {
    shared.dirty.store(true);
    hooks.request_refresh();
  }
  return kPollWhilePresent;
}

void run_players_poller(std::shared_ptr<OverlayShared> shared, PollerHooks hooks) {
  shared->poller_running.store(true);
  while (!shared->stop.load()) {
    const std::chrono::milliseconds pause = poll_players_once(*shared, hooks);
    if (!shared->sleep_unless_stopped(pause)) break;
  }
  shared->poller_running.store(false);
}

}  // namespace quillfen::overlay
