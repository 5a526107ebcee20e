// What a new overlay thread is started with. Starters fill it; restart_overlay
// hands a heap copy to the thread, which frees it when the overlay has ended.
#pragma once

#include <string>

namespace quillfen::overlay {

struct OverlayStartParams {
  std::wstring players_path;  // players file to show; may be empty
  std::wstring watch_path;    // watched recording path; empty: a battle is always on
  std::wstring config_path;   // empty: config.json in the application data folder
  std::wstring status_text;   // shown instead of the tables; empty for none
  int sort_mode = 1;          // 1..5
  int max_nick_chars = 24;    // 3..24
  bool client_is_lesta = false;
  bool show_nick = true;
  bool show_tank = true;
  bool show_battles = true;
  bool show_win_rate = true;
  bool show_avg_damage = true;
  bool show_averages = true;
};

}  // namespace quillfen::overlay
