// What the Run step settles for the rest of the program run. The capture hotkey
// handler and the worker thread each keep their own copy.
#pragma once

#include <cstdint>
#include <filesystem>

namespace quillfen::monitor {

enum ClientType : std::int32_t {
  kClientWargaming = 1,  // "Steam / Wargaming Game Center"
  kClientStore = 2,      // "Microsoft Store"
  kClientLesta = 3,      // "Lesta Game Center"
};

struct RunContext {
  // The active recording folder found at Run time, else the replays folder.
  std::filesystem::path watched_path;
  // Where captured recordings and players files are written (the app data folder).
  std::filesystem::path working_folder;
  std::int32_t client_type = kClientWargaming;
  std::int32_t sort_mode = 1;  // 1..5, for the overlay
};

// The library's client kind: 1 for the Lesta client, 0 for the Wargaming ones.
inline std::int32_t client_kind(const RunContext& run) {
  return run.client_type == kClientLesta ? 1 : 0;
}

}  // namespace quillfen::monitor
