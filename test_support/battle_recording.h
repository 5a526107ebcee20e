// A small battle as the game writes it into a recording folder: two players of two
// teams, the first one the author. For tests that run the whole fetch.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace quillfen::test {

// The data stream of a battle between `author` (account 3001, team 1) and `enemy`
// (account 3002, team 2), roster included.
std::string two_player_recording(const std::string& author = "Early_Author",
                                 const std::string& enemy = "Early_Enemy");

// Creates `replays_folder`/recording_<author>.wotbreplay holding that stream as
// data.wotreplay and returns the recording folder.
std::filesystem::path write_recording_folder(const std::filesystem::path& replays_folder,
                                             const std::string& author = "Early_Author",
                                             const std::string& enemy = "Early_Enemy");

}  // namespace quillfen::test
