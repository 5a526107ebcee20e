// recording_dump FILE: reads a battle recording (or a replay archive holding one) the
// way the export does and prints the route it took, why the strict reader refused the
// recording when it did (the first packet it refused: index, type, reason), the
// author, the account list and the roster it found.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>

#include "library/src/commands/export_players/read_recording.h"

namespace {

using quillfen::data::DecodedStream;

std::string route(const quillfen::export_players::RecordingRead& read) {
  std::string out = read.from_archive ? "archive member data.wotreplay, " : "";
  return out + (read.stream.reader == quillfen::data::ReaderKind::strict ? "strict reader" : "lenient reader");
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
  const auto result = quillfen::export_players::read_recording_traced(argv[1]);
  if (!result) {
    std::cout << "cannot read " << argv[1] << ": " << result.error() << "\n";
    return 1;
  }
  const DecodedStream& s = result->stream;
  std::cout << "read by: " << route(result.value()) << "\n";
  if (result->strict_refusal) std::cout << "strict reader refused: " << *result->strict_refusal << "\n";
  if (s.header_text) std::cout << "header text: " << *s.header_text << "\n";
  std::cout << "packets: " << s.packets.size() << "\n";

  bool author_seen = false;
  std::map<std::uint32_t, quillfen::data::packet::Player> players;  // latest entry per account
  for (const auto& packet : s.packets) {
    if (const auto* create = s.base_player_create(packet)) {
      if (!author_seen) std::cout << "author: " << create->author_nickname << "\n";
      author_seen = true;
      if (create->arguments_problem) {
        std::cout << "arguments partly read: " << *create->arguments_problem << "\n";
      }
      if (create->args.account_database_ids) {
        std::cout << "accounts:";
        for (auto id : *create->args.account_database_ids) std::cout << ' ' << id;
        std::cout << "\n";
      }
      if (create->args.players_battle_categories_ids) {
        std::cout << "battle categories:";
        for (const auto& e : *create->args.players_battle_categories_ids) {
          std::cout << ' ' << e.account_id << '='
                    << (e.category ? std::to_string(*e.category) : std::string("other"));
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
