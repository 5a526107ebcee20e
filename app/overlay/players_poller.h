// The players poller: while a battle recording is present it re-reads and
// re-parses the players file every 150 ms and asks for a repaint each round (the
// animated colours rely on these repaints); while none is present it empties the
// tables and checks again every 250 ms.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/overlay/overlay_shared.h"
#include "app/overlay/players_file.h"

namespace quillfen::overlay {

struct PollerHooks {
  std::function<bool()> recording_present;
  std::function<PlayersParse(std::string_view text)> parse;
  std::function<void()> request_refresh;  // posts WM_OVERLAY_REFRESH to the overlay
  std::wstring blocked_text;              // shown when the file is refused
};

inline constexpr std::chrono::milliseconds kPollWhilePresent{150};
inline constexpr std::chrono::milliseconds kPollWhileAbsent{250};
// Files beyond this size are treated as unreadable rather than loaded.
inline constexpr std::uintmax_t kMaxPlayersFileBytes = 64u << 20;

// One round; returns how long to sleep before the next.
std::chrono::milliseconds poll_players_once(OverlayShared& shared, const PollerHooks& hooks);

// Rounds until shared.stop; the thread body.
void run_players_poller(std::shared_ptr<OverlayShared> shared, PollerHooks hooks);

// The whole file, or nothing when it is not a regular file of bounded size or a
// read fails.
std::optional<std::string> read_players_file(const std::filesystem::path& path);

}  // namespace quillfen::overlay
