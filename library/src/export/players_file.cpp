/*
 * Turns a players list into the text of the players file and puts that text in place at the output
 * path. The list formatter opens the array and hands each record to a function that writes one
 * object through a small writer class, which handles commas, line breaks and indentation. All of
 * them append to one shared string. The order of the calls is the order of the members in the
 * file.
 */
#include "library/src/export/players_file.h"

#include "common/file_replace.h"
#include "library/src/export/json_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillfen::exporting {
namespace {

// Writes the members of one object: each on its own line at `indent`, separated
// by a comma at the end of the previous member's last line.
class MemberWriter {
 public:
  MemberWriter(std::string& out, std::string_view indent) : out_(out), indent_(indent) {}

  // Starts a member and returns the buffer its value is appended to.
  std::string& member(std::string_view name) {
    // The comma is written when the next member starts, not when the last one ends, so a skipped
    // optional member can't leave a stray comma before the closing brace.
    if (!first_) out_.push_back(',');
    first_ = false;
    out_.push_back('\n');
    out_ += indent_;
    append_json_string(out_, name);
    out_ += ": ";
    return out_;
  }

  // Taking 64 bits widens the one-byte fields: a tank level of 10 becomes the text "10", where
  // appending the byte itself would add a line feed character.
  void number(std::string_view name, std::uint64_t value) { member(name) += std::to_string(value); }
  void text(std::string_view name, std::string_view value) { append_json_string(member(name), value); }
  void boolean(std::string_view name, bool value) { member(name) += value ? "true" : "false"; }
  void null(std::string_view name) { member(name) += "null"; }

  // `[`, one element per line one level deeper, `]` at the member's indentation.
  template <typename T, typename AppendElement>
  void array(std::string_view name, const std::vector<T>& values, AppendElement append) {
    // An empty vector would still get its brackets on separate lines; callers test for emptiness
    // first and leave the member out.
    std::string& out = member(name);
    out.push_back('[');
    bool first = true;
    for (const T& value : values) {
      if (!first) out.push_back(',');
      first = false;
      out.push_back('\n');
      out += indent_;
      out += "  ";
      append(out, value);
    }
    out.push_back('\n');
    out += indent_;
    out.push_back(']');
  }

 private:
  std::string& out_;
  std::string_view indent_;
  bool first_ = true;
};

void append_player(std::string& out, const PlayerRecord& p) {
  out += "  {";
  MemberWriter m(out, "    ");
  m.number("account_id", p.account_id);
  if (p.nickname) m.text("nickname", *p.nickname);
  if (p.team_number) m.number("team_number", *p.team_number);
  if (p.battles) {
    m.number("battles", *p.battles);
    if (*p.battles > 0 && p.win_rate) append_json_float(m.member("win_rate"), *p.win_rate);
  }
  if (p.avg_damage) {
    append_json_float(m.member("avg_damage"), *p.avg_damage);
  } else {
    m.null("avg_damage");
  }
  if (p.tank_battles) {
    m.number("tank_battles", *p.tank_battles);
    if (*p.tank_battles > 0 && p.tank_win_rate) {
      append_json_float(m.member("tank_win_rate"), *p.tank_win_rate);
    }
  }
  // Written with whichever value is present, unlike the plain flags further down, which appear
  // only when true.
  if (p.is_author) m.boolean("is_author", *p.is_author);
  if (p.clan_tag) m.text("clan_tag", *p.clan_tag);
  if (p.tank_id) {
    m.number("tank_id", *p.tank_id);
  } else {
    m.null("tank_id");
  }
  if (p.tank_level) m.number("tank_level", *p.tank_level);
  if (p.tank_short) m.text("tank_short", *p.tank_short);
  if (p.tank_class) m.text("tank_class", *p.tank_class);
  if (p.gunmarks) m.number("gunmarks", *p.gunmarks);
  if (p.platoon_id) m.number("platoon_id", *p.platoon_id);
  if (p.platoon_mate_ids && !p.platoon_mate_ids->empty()) {
    m.array("platoon_mate_ids", *p.platoon_mate_ids,
            [](std::string& o, std::uint32_t id) { o += std::to_string(id); });
  }
  if (p.boosters && !p.boosters->empty()) {
    m.array("boosters", *p.boosters,
            [](std::string& o, const std::string& b) { append_json_string(o, b); });
  }
  if (p.is_test_tank) m.boolean("is_test_tank", true);
  if (p.is_tester) m.boolean("is_tester", true);
  if (p.statistics_failed) m.boolean("statistics_failed", true);
  // No line feed follows the brace, because the caller must still choose between a comma and the
  // end of the array.
  out += "\n  }";
}

}  // namespace

std::string format_players_file(const PlayersList& players) {
  std::string out;
  // Only an estimate to save reallocations; longer records simply make the string grow.
  out.reserve(128 + players.size() * 512);
  out.push_back('[');
  bool first = true;
  for (const PlayerRecord& player : players) {
    out += first ? "\n" : ",\n";
    first = false;
    append_player(out, player);
  }
  // Without this condition an empty list would become "[", a line feed and "]" instead of "[]".
  if (!players.empty()) out.push_back('\n');
  out += "]\n";
  return out;
}

bool write_players_file(const std::filesystem::path& path, const PlayersList& players) {
  std::string text;
  try {
    text = format_players_file(players);
  } catch (...) {  // only an allocation can fail here
    return false;
  }
  // The text is complete before the target is touched, so a failed allocation above leaves an
  // earlier file as it was.
  return files::replace_file(path, text);
}

}  // namespace quillfen::exporting
