// One battle as a finished replay archive holds it: meta.json, the game's
// end-of-battle record (battle_results.dat) when there is one, and otherwise the
// recording's own roster. What quillfen_read_battle and `quillfen-export history`
// give for each archive.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "library/src/export/player_record.h"
#include "library/src/history/battle_results.h"
#include "library/src/history/replay_meta.h"
#include "library/src/recording/result.h"

namespace quillfen::history {

struct BattlePlayer {
  std::uint64_t account_id = 0;
  std::string nickname;
  std::string clan_tag;                  // "" when none
  std::optional<std::uint32_t> team;     // 1 or 2
  std::optional<std::uint32_t> tank_id;
  std::vector<std::uint64_t> platoon_mate_ids;  // ascending
};

enum class Outcome { win, loss, draw };

// The author's own results, from his vehicle in the record.
struct AuthorResults {
  std::uint64_t damage_dealt = 0;
  std::uint64_t kills = 0;
  std::uint64_t xp = 0;
  std::uint64_t credits = 0;
  bool survived = false;
};

struct Battle {
  std::uint64_t arena_id = 0;
  std::int64_t started_at = 0;
  std::optional<double> duration_s;
  std::optional<std::string> map;
  std::optional<std::uint32_t> mode;  // the arena bonus type
  std::optional<std::string> game_version;
  std::uint64_t author_account_id = 0;
  std::string author_nickname;
  std::optional<std::uint32_t> tank_id;  // the author's
  // Without a record (or without the author's team in it) none of these is known.
  std::optional<Outcome> result;
  std::optional<std::uint32_t> finish_reason;
  std::optional<AuthorResults> author;
  // Who played: whoever has a vehicle. Team 1 first, then team 2, each in the
  // record's (or the roster's) order.
  std::vector<BattlePlayer> players;
};

// The battle from meta.json and the record. Arena id, start and bonus type are the
// record's where it has them.
Battle battle_from_record(const ReplayMeta& meta, const BattleResults& record);

// The battle from meta.json and the recording's roster (the export's), result unknown.
Battle battle_from_roster(const ReplayMeta& meta, const exporting::PlayersList& roster);

// Reads a finished replay archive. A file that is not an archive (or one the game is
// still writing: its directory comes last), an archive without meta.json, or a
// member that is damaged or does not parse is a failure with the reason; nothing
// of such a file is used. An archive without battle_results.dat gives the battle
// from its recording's roster, read as the export reads it; a recording whose
// roster cannot be read leaves the list of players empty. Never throws.
recording::Result<Battle> read_battle(const std::filesystem::path& archive);

// The battle as one JSON object (UTF-8, no line breaks), in the members and order
// that `quillfen-export history` writes: arena_id (a decimal string), started_at,
// duration_s (whole seconds), map, mode, game_version, author_account_id,
// author_nickname, tank_id, result ("win", "loss", "draw"), finish_reason,
// damage_dealt, kills, xp, credits, survived, players. Unknown values are null.
std::string battle_json(const Battle& battle);

}  // namespace quillfen::history
