/*
 * Turns one decoded recording into plain text, one fact per line. describe_recording walks the
 * packets once, writing login details as it meets them and gathering roster entries into a map
 * that it prints after the walk. The login lines therefore come before the player table, whatever
 * order the packets have.
 */
#include "library/tools/recording_dump/recording_summary.h"

#include <cstdint>
#include <map>
#include <sstream>

namespace quillfen::recording_dump {
namespace {

std::string route(const recording::RecordingRead& read) {
  std::string out = read.from_archive ? "archive member data.wotreplay, " : "";
  return out + (read.stream.reader == recording::ReaderKind::strict ? "strict reader" : "lenient reader");
}

// The id is the first two bytes of the vehicle data, low byte first: 0x11 0x02 gives 0x0211,
// printed as 529. Absent data or a single byte gives "none".
std::string tank_id(const recording::packet::Player& p) {
  if (!p.serialized_veh_data || p.serialized_veh_data->size() < 2) return "none";
  const auto& v = *p.serialized_veh_data;
  return std::to_string(v[0] | v[1] << 8);
}

void describe_login(std::ostream& out, const recording::packet::BasePlayerCreatePayload& login) {
  if (login.arguments_problem) out << "arguments partly read: " << *login.arguments_problem << "\n";
  if (login.args.account_database_ids) {
    out << "accounts:";
    for (const auto id : *login.args.account_database_ids) out << ' ' << id;
    out << "\n";
  }
  if (login.args.players_battle_categories_ids) {
    out << "battle categories:";
    for (const auto& e : *login.args.players_battle_categories_ids) {
      // An entry whose category holds no value still shows its account, as in "1001=other".
      out << ' ' << e.account_id << '=' << (e.category ? std::to_string(*e.category) : "other");
    }
    out << "\n";
  }
}

}  // namespace

std::string describe_recording(const recording::RecordingRead& read) {
  const recording::DecodedStream& s = read.stream;
  std::ostringstream out;
  out << "read by: " << route(read) << "\n";
  if (read.strict_refusal) out << "strict reader refused: " << *read.strict_refusal << "\n";
  if (s.header_text) out << "header text: " << *s.header_text << "\n";
  out << "packets: " << s.packets.size() << "\n";

  bool author_seen = false;
  std::map<std::uint32_t, recording::packet::Player> players;  // latest entry per account
  for (const auto& packet : s.packets) {
    if (const auto* login = s.base_player_create(packet)) {
      // The first login alone names the author; the details of later ones are still printed.
      if (!author_seen) out << "author: " << login->author_nickname << "\n";
      author_seen = true;
      describe_login(out, *login);
    }
    if (const auto* method = s.arena_update(packet)) {
      if (!method->roster || !method->roster->players) continue;
      // A later roster replaces the account's whole entry, so a player sent twice counts once and
      // nothing is merged from the older entry.
      for (const auto& p : *method->roster->players) players[p.account_id] = p;
    }
  }
  if (!author_seen) out << "author: unknown\n";
  out << "players: " << players.size() << "\n";
  for (const auto& [account, p] : players) {
    out << "  " << account << "  " << p.nickname << "  team " << p.team_number << "  tank "
        << tank_id(p);
    if (p.clan_tag) out << "  [" << *p.clan_tag << "]";
    out << "\n";
  }
  return out.str();
}

}  // namespace quillfen::recording_dump
