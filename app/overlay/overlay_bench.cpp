// The parse of a players file (the battle session's work each time the file was
// written) and what the overlay does on every 150 ms repaint while a battle runs:
// the painter's model of one window (split, sort, texts, colours, averages) and
// its picture (every box and colour), for 14 players with every column shown.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/overlay/players_file.h"
#include "app/overlay/team_table.h"
#include "app/overlay/window_layout.h"

namespace {
using namespace quillfen::overlay;

std::string fourteen_players() {
  std::string text = "[";
  for (int i = 0; i < 14; ++i) {
    char row[512];
    std::snprintf(row, sizeof row,
                  R"(%s{"account_id":%d,"nickname":"Player_%02d_Name","clan_tag":"CLAN",)"
                  R"("team_number":%d,"battles":%d,"win_rate":%d.37,"avg_damage":%d.5,)"
                  R"("tank_level":%d,"tank_short":"Tank %d","tank_class":"mediumTank",)"
                  R"("is_author":%s,"platoon_id":%d,"platoon_mate_ids":[%d],"gunmarks":%d,)"
                  R"("is_test_tank":false,"is_tester":false})",
                  i == 0 ? "" : ",", 1000 + i, i, i % 2 + 1, 3000 + i * 7000, 44 + i * 2,
                  1200 + i * 150, 6 + i % 5, i, i == 0 ? "true" : "false", i / 4, i + 1, i % 4);
    text += row;
  }
  return text + "]";
}

void BM_PlayersParse(benchmark::State& state) {
  const std::string text = fourteen_players();
  for (auto _ : state) {
    benchmark::DoNotOptimize(parse_players_text(text, [](std::uint32_t) { return false; }));
  }
}
BENCHMARK(BM_PlayersParse)->Unit(benchmark::kMicrosecond);

void BM_WindowTable(benchmark::State& state) {
  const PlayersParse parsed = parse_players_text(fourteen_players(), nullptr);
  DisplayFields fields;
  TextContext context;
  context.nick_replacement = [](std::string_view) { return std::string(); };
  std::uint32_t tick = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        build_window_table(parsed.players, kAlliesTeam, 1, fields, context, tick += 150));
  }
}
BENCHMARK(BM_WindowTable)->Unit(benchmark::kMicrosecond);

// The measure stands in for the font's: the layout's own work, not GDI's.
void BM_WindowPicture(benchmark::State& state) {
  const PlayersParse parsed = parse_players_text(fourteen_players(), nullptr);
  TextContext context;
  context.nick_replacement = [](std::string_view) { return std::string(); };
  const WindowTable table =
      build_window_table(parsed.players, kAlliesTeam, 1, DisplayFields{}, context, 0);
  WindowInput input;
  input.max_nick_chars = 20;
  input.available_width = 1920;
  input.labels = {L"Allies", L"Streamer", L"In this tank", L"Average", L"", L""};
  const MeasureFontText measure = [](TextFont, std::wstring_view text) {
    return static_cast<int>(text.size()) * 7;
  };
  for (auto _ : state) benchmark::DoNotOptimize(lay_out_window(table, input, measure));
}
BENCHMARK(BM_WindowPicture)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
