// Builds arbitrary decoded recordings (any mix of login packets, arena updates
// and other packets, with every optional field present or not and account ids
// that often collide) and checks that the roster merge and the players-file
// text hold their promises for all of them.
#include "library/src/export/players_file.h"
#include "library/src/export/roster.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <variant>

namespace {

using namespace quillfen;
using recording::packet::Player;

// Six of the eight choices draw from 0 to 12. The full 64-bit draw also produces ids that
// merge_login has to skip.
std::uint64_t account_id(FuzzedDataProvider& in) {
  // Mostly a handful of ids so that packets talk about the same accounts.
  switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return in.ConsumeIntegral<std::uint64_t>();
    case 1: return in.ConsumeIntegral<std::uint32_t>();
    default: return in.ConsumeIntegralInRange<std::uint64_t>(0, 12);
  }
}

// The value is an argument, so its bytes are consumed from the input whether or not it is kept.
template <typename T>
std::optional<T> maybe(FuzzedDataProvider& in, T value) {
  return in.ConsumeBool() ? std::optional<T>(value) : std::nullopt;
}

Player player(FuzzedDataProvider& in) {
  Player p;
  // The cast wraps wide ids instead of skipping them, since a roster entry holds only 32 bits.
  p.account_id = static_cast<std::uint32_t>(account_id(in));
  p.nickname = in.ConsumeRandomLengthString(12);
  p.team_number = in.ConsumeIntegralInRange<std::uint32_t>(0, 4);
  // Half the time the small team number gives way to an arbitrary one, so teams other than 1 and 2
  // reach the sort as well.
  if (in.ConsumeBool()) p.team_number = in.ConsumeIntegral<std::uint32_t>();
  p.clan_tag = maybe(in, in.ConsumeRandomLengthString(6));
  p.prebattle_id = maybe(in, in.ConsumeIntegralInRange<std::uint32_t>(0, 3));
  if (in.ConsumeBool()) {
    // Lengths 0 and 1 exercise the case where no tank id can be read.
    p.serialized_veh_data = in.ConsumeBytes<std::uint8_t>(in.ConsumeIntegralInRange(0, 20));
  }
  if (in.ConsumeBool()) p.gun_marks = recording::packet::GunMarks{in.ConsumeIntegral<std::int32_t>()};
  p.gunmarkerlevel = maybe(in, in.ConsumeIntegral<std::uint32_t>());
  for (int n = in.ConsumeIntegralInRange(0, 2); n > 0; --n) {
    p.boosters.push_back(in.ConsumeRandomLengthString(6));
  }
  return p;
}

recording::packet::Payload payload(FuzzedDataProvider& in) {
  recording::packet::Payload out;
  switch (in.ConsumeIntegralInRange(0, 2)) {
    case 0: {
      recording::packet::BasePlayerCreatePayload login;
      login.author_nickname = in.ConsumeRandomLengthString(12);
      if (in.ConsumeBool()) {
        login.args.account_database_ids.emplace();
        for (int n = in.ConsumeIntegralInRange(0, 16); n > 0; --n) {
          login.args.account_database_ids->push_back(account_id(in));
        }
      }
      // Categories 0 and 1 set a team in merge_login; 2 and 3 only list the account.
      if (in.ConsumeBool()) {
        login.args.players_battle_categories_ids.emplace();
        for (int n = in.ConsumeIntegralInRange(0, 16); n > 0; --n) {
          login.args.players_battle_categories_ids->push_back(
              {account_id(in), in.ConsumeIntegralInRange<std::uint8_t>(0, 3)});
        }
      }
      out = std::move(login);
      break;
    }
    case 1: {
      recording::packet::EntityMethodPayload method;
      method.method_id = 47;
      // The nested choices give a method without a roster, a roster without a player list, and a
      // list that may be empty; collect has to get past each of them.
      if (in.ConsumeBool()) {
        method.roster.emplace();
        if (in.ConsumeBool()) {
          method.roster->players.emplace();
          for (int n = in.ConsumeIntegralInRange(0, 16); n > 0; --n) {
            method.roster->players->push_back(player(in));
          }
        }
      }
      out = std::move(method);
      break;
    }
    default: out = recording::packet::UnknownPayload{};
  }
  return out;
}

// Aborts by itself instead of using assert, so the checks also hold in builds with NDEBUG. The
// fuzzer reports the abort as a crash.
void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider in(bytes, size);
  recording::DecodedStream stream;
  stream.reader = recording::ReaderKind::lenient;  // the strict path only adds log lines
  // The cap of 64 packets bounds the work done for one input.
  while (in.remaining_bytes() > 0 && stream.packets.size() < 64) {
    auto p = payload(in);
    // The type number has to agree with the payload's kind, and it is worked out before append
    // takes the payload by move.
    const std::uint32_t type = std::holds_alternative<recording::packet::BasePlayerCreatePayload>(p) ? 0
                               : std::holds_alternative<recording::packet::EntityMethodPayload>(p)   ? 8
                                                                                                : 3;
    stream.append(type, 0, std::move(p));
  }
  const auto players = exporting::build_roster(stream, [](std::uint16_t id) {
    // Two of every three ids are unknown, so records with and without tank attributes both occur.
    // Id 6 is a test tank, id 9 is not.
    if (id % 3 != 0) return std::optional<tanks::TankInfo>();
    return std::optional<tanks::TankInfo>({static_cast<std::uint8_t>(id), "s", "c", id % 2 == 0});
  });

  std::set<std::uint32_t> seen;
  int authors = 0;
  for (const auto& p : players) {
    check(seen.insert(p.account_id).second);
    // Counts marks that are present, whatever their value.
    authors += p.is_author.has_value();
    if (p.platoon_mate_ids) {
      const auto& mates = *p.platoon_mate_ids;
      check(!mates.empty() && std::is_sorted(mates.begin(), mates.end()));
      // Comparing neighbours finds every duplicate only because the list was just shown to be
      // sorted.
      check(std::adjacent_find(mates.begin(), mates.end()) == mates.end());
      check(std::find(mates.begin(), mates.end(), p.account_id) == mates.end());
    }
  }
  check(authors <= 1);
  const std::string text = exporting::format_players_file(players);
  // The shortest accepted text is "[]" and a newline, three characters. The size test comes first
  // because substr would throw on a text shorter than two.
  check(text.size() >= 3 && text.front() == '[' && text.substr(text.size() - 2) == "]\n");
  return 0;
}
