/*
 * Builds a two-player battle stream and stores it in a recording folder. The create packet carries
 * the author's nickname and the pickled account ids, and the arena update after it carries the
 * full player records.
 */
#include "test_support/battle_recording.h"

#include <utility>
#include <vector>

#include "test_support/recording_builder.h"
#include "test_support/temp_dir.h"

namespace quillfen::test {

std::string two_player_recording(const std::string& author, const std::string& enemy) {
  const auto player = [](std::uint32_t account, std::string nick, std::uint32_t team) {
    Player p;
    p.account_id = account;
    p.nickname = std::move(nick);
    p.team_number = team;
    p.serialized_veh_data = std::vector<std::uint8_t>{0x01, 0x0A, 0x42};
    return p;
  };
  BasePlayerCreateArgsContent args;
  // These ids must match the ones given to player() below, or the two packets would describe
  // different accounts.
  args.accounts = {{3001, 3002}};
  args.categories = {{{3001, 0}, {3002, 1}}};
  RecordingBuilder rec;
  rec.header().base_player_create(author, pickle_base_player_create_args(args));
  rec.arena_update({player(3001, author, 1), player(3002, enemy, 2)});
  return rec.bytes();
}

std::filesystem::path write_recording_folder(const std::filesystem::path& replays_folder,
                                             const std::string& author,
                                             const std::string& enemy) {
  const std::filesystem::path folder = replays_folder / ("recording_" + author + ".wotbreplay");
  // Missing parent folders are created too, and a folder that already exists is not an error.
  std::filesystem::create_directories(folder);
  write_file(folder / "data.wotreplay", two_player_recording(author, enemy));
  return folder;
}

}  // namespace quillfen::test
