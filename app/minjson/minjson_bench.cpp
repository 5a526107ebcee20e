// Reading and writing the two documents the front end handles most: a players
// file of a full battle (the overlay re-reads it every 150 ms) and config.json.
#include <benchmark/benchmark.h>

#include <string>

#include "app/minjson/minjson.h"

namespace {

// Builds fourteen players in two teams of seven and writes them with dump_document, the layout of
// the players files. The values depend on the loop index alone, so the content is the same in
// every run.
std::string players_file() {
  minjson::Array players;
  for (int i = 0; i < 14; ++i) {
    minjson::Value p;
    p.set("account_id", minjson::Value(500000000.0 + i));
    // The nickname mixes ASCII with three Cyrillic letters in UTF-8, so the strings also carry
    // bytes above 0x7F.
    p.set("nickname", minjson::Value("Player_" + std::to_string(i) + "_\xD0\x98\xD0\xB3\xD1\x80"));
    p.set("clan_tag", minjson::Value("CLAN"));
    p.set("team_number", minjson::Value(i < 7 ? 1 : 2));
    p.set("tank_id", minjson::Value(1000 + i * 17));
    p.set("tank_short", minjson::Value("T-34-85"));
    p.set("tank_level", minjson::Value(8));
    p.set("tank_class", minjson::Value("mediumTank"));
    p.set("battles", minjson::Value(12345 + i));
    p.set("win_rate", minjson::Value(52.37 + i));
    p.set("avg_damage", minjson::Value(1534.5 + i));
    p.set("gun_marks", minjson::Value(i % 4));
    p.set("is_tester", minjson::Value(false));
    p.set("is_author", minjson::Value(i == 3));
    p.set("platoon_mate_ids", minjson::Value(minjson::Array{minjson::Value(500000001.0)}));
    players.push_back(std::move(p));
  }
  std::string out;
  minjson::dump_document(minjson::Value(std::move(players)), out);
  return out;
}

// The text is built on first use and kept, so the cost of making it stays outside the timed loops
// of the benchmarks that use it.
const std::string& players_text() {
  static const std::string text = players_file();
  return text;
}

void BM_ParsePlayersFile(benchmark::State& state) {
  const std::string& text = players_text();
  for (auto _ : state) {
    std::optional<minjson::Value> v = minjson::parse(text);
    // Without DoNotOptimize the compiler could drop work whose result is not used.
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParsePlayersFile);

void BM_WritePlayersFile(benchmark::State& state) {
  // Parsed before the loop so that only writing is timed. The dereference needs a successful
  // parse.
  const minjson::Value value = *minjson::parse(players_text());
  for (auto _ : state) {
    std::string out;
    minjson::dump_document(value, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_WritePlayersFile);

// One settings write: parse config.json, replace one member, write it back.
void BM_ConfigReadModifyWrite(benchmark::State& state) {
  const std::string config =
      "{\n  \"lang\": \"ru\",\n  \"sort_mode\": \"1\",\n  \"max_nick_chars\": \"24\",\n"
      "  \"display_fields\": \"1111101\",\n  \"overlay_positions\": {\n    \"opacity\": 0.920000,\n"
      "    \"left\": {\n      \"x\": 10.000000,\n      \"y\": 200.000000\n    }\n  }\n}";
  for (auto _ : state) {
    // The text is parsed anew in each iteration, so set changes the member from "1" to "3" each
    // time instead of meeting its own earlier result.
    minjson::Value root = *minjson::parse(config);
    root.set("sort_mode", minjson::Value("3"));
    std::string out;
    minjson::dump_settings(root, out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_ConfigReadModifyWrite);

}  // namespace
BENCHMARK_MAIN();
