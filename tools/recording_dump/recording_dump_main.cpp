// recording_dump FILE: reads a battle recording (or a replay archive holding one) the
// way the export does, archive first, then the strict reader, then the lenient one,
// and prints the author, the account list and the roster it found.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "library/src/models/data/archive_reader.h"
#include "library/src/models/data/stream_reader.h"

namespace {

using quillfen::data::DecodedStream;
using quillfen::data::Result;

Result<DecodedStream> read_any(const std::filesystem::path& path, std::string& route) {
  route = "archive member data.wotreplay";
  if (auto r = quillfen::data::read_archive_recording(path)) return r;
  route = "strict reader";
  if (auto r = quillfen::data::read_recording_strict(path)) return r;
  route = "lenient reader";
  return quillfen::data::read_recording_lenient(path);
}

std::string tank_id(const quillfen::data::packet::Player& p) {
  if (!p.serialized_veh_data || p.serialized_veh_data->size() < 2) return "none";
  const auto& v = *p.serialized_veh_data;
  return std::to_string(v[0] | v[1] << 8);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: recording_dump FILE\n";
    return 2;
  }
  std::string route;
  auto result = read_any(argv[1], route);
  if (!result) {
    std::cout << "cannot read " << argv[1] << ": " << result.error() << "\n";
    return 1;
  }
  const DecodedStream& s = result.value();
  std::cout << "read by: " << route << "\n";
  if (s.header_text) std::cout << "header text: " << *s.header_text << "\n";
  std::cout << "packets: " << s.packets.size() << "\n";

  bool author_seen = false;
  std::map<std::uint32_t, quillfen::data::packet::Player> players;  // latest entry per account
  for (const auto& packet : s.packets) {
    if (const auto* create = s.base_player_create(packet)) {
      if (!author_seen) std::cout << "author: " << create->author_nickname << "\n";
      author_seen = true;
      if (create->args.account_database_ids) {
        std::cout << "accounts:";
        for (auto id : *create->args.account_database_ids) std::cout << ' ' << id;
        std::cout << "\n";
      }
      if (create->args.players_battle_categories_ids) {
        std::cout << "battle categories:";
        for (const auto& e : *create->args.players_battle_categories_ids) {
          std::cout << ' ' << e.account_id << '=' << static_cast<int>(e.category);
        }
        std::cout << "\n";
      }
    }
    if (const auto* method = s.arena_update(packet)) {
      if (!method->roster || !method->roster->players) continue;
      for (const auto& p : *method->roster->players) players[p.account_id] = p;
    }
  }
  if (!author_seen) std::cout << "author: unknown\n";
  std::cout << "players: " << players.size() << "\n";
  for (const auto& [account, p] : players) {
    std::cout << "  " << account << "  " << p.nickname << "  team " << p.team_number << "  tank "
              << tank_id(p);
    if (p.clan_tag) std::cout << "  [" << *p.clan_tag << "]";
    std::cout << "\n";
  }
  return 0;
}
