// What the Run step settles for the rest of the program run. The battle session
// keeps its own copy.
#pragma once

#include <cstdint>
#include <filesystem>

#include "app/config/publishers.h"

namespace quillfen::battle_history {
class HistoryService;
}

namespace quillfen::monitor {

// The game client the player runs, as the Run step asks for it (1..3): it tells
// where the replays folder is, and whose game it is.
enum class GameClient : std::int32_t {
  wargaming_center = 1,  // "Steam / Wargaming Game Center"
  microsoft_store = 2,   // "Microsoft Store"
  lesta_center = 3,      // "Lesta Game Center"
};

// Whose game it is: the publisher's API, its tank lists and its blocked authors.
inline const config::PublisherRow& publisher_of(GameClient client) {
  return client == GameClient::lesta_center ? config::kLesta : config::kWargaming;
}

class LibraryContexts;

struct RunContext {
  // The library's contexts of this program run (library_contexts.h); null in tests
  // that export nothing.
  const LibraryContexts* library = nullptr;
  // The active recording folder found at Run time, else the replays folder.
  std::filesystem::path watched_path;
  // Where captured recordings and players files are written (the app data folder).
  std::filesystem::path working_folder;
  GameClient client = GameClient::wargaming_center;
  std::int32_t sort_mode = 1;  // 1..5, for the overlay
  // The battle history, told of each battle's start and end and of each players file
  // kept; null when there is none (tests).
  battle_history::HistoryService* history = nullptr;

  const config::PublisherRow& publisher() const { return publisher_of(client); }
};

}  // namespace quillfen::monitor
