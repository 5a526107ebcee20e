// overlay_preview: shows the overlay on a players file, for a look at it by hand
// and for the screenshot tests.
//
//   overlay_preview [options] PLAYERS_FILE
//     --config PATH     config.json to read and store to (default: the application's)
//     --watch PATH      watched recording path (default: none, a battle is always on)
//     --status KEY      the string-table text shown instead of the tables, in
//                       its severity's colour (fetch_failed is red)
//     --sort N          sort mode 1..5 (default 1)
//     --nick N          maximum nickname length (default 24)
//     --lesta           the Lesta client
//     --seconds N       stay up N seconds (default 10), then end the overlay
//     --report PATH     once painted, 1 s after the posts, write the work area and
//                       both windows to PATH:
//                       "workarea L T R B", then "allies|enemies EXISTS X Y W H VISIBLE"
//     --post MSG:W      post thread message MSG (hex or decimal) with wParam W 1 s after
//                       the first paint;
//                       the streamer-mode message (0x800B) also switches the mode,
//                       and the colour-scheme message (0x800C) the scheme (W 0
//                       standard, 1 colour-blind), as the program's main thread
//                       does before it posts
//     --lang N          texts in language N: 0 English (default), 1 Russian, 2 Ukrainian
//     --statistics-pending      the players as a roster whose statistics are on the way
//     --statistics-failed TEXT  the players as a roster whose statistics failed with TEXT
//     --history                 the battle history's cells: a session of 7 battles, and
//                               accounts 2 (met 3 times with), 6 (once each way) and
//                               12 (twice against) met before, last on 2027-01-04
//     --paint-timing N  after 2 s, repaint the allies window N times and print the
//                       mean time of one paint (µs); at the end, always print the
//                       overlay thread's CPU time
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/config/config_store.h"
#include "app/paths/file_io.h"
#include "app/paths/paths.h"
#include "app/i18n/keys.h"
#include "app/i18n/localization.h"
#include "app/monitor/recording_folders.h"
#include "app/overlay/colour_scheme_state.h"
#include "app/overlay/overlay_app_win.h"
#include "app/overlay/overlay_thread_win.h"
#include "app/overlay/manifest_lookup.h"
#include "app/overlay/players_file.h"
#include "app/overlay/overlay_messages.h"
#include "app/overlay/streamer_state.h"

namespace {

using namespace quillfen::overlay;

int usage() {
  std::fwprintf(stderr,
                L"usage: overlay_preview [--config PATH] [--watch PATH] [--status KEY] "
                L"[--sort N] [--nick N] [--lesta] [--seconds N] [--report PATH] "
                L"[--statistics-pending] [--statistics-failed TEXT] [--history] "
                L"[--post MSG:W]... PLAYERS_FILE\n");
  return 2;
}

void write_report(const std::wstring& path) {
  std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
  RECT area{};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  out << "workarea " << area.left << ' ' << area.top << ' ' << area.right << ' ' << area.bottom
      << '\n';
  for (const wchar_t* title : {kAlliesWindowTitle, kEnemiesWindowTitle}) {
    HWND window = ::FindWindowW(kOverlayWindowClass, title);
    RECT r{};
    if (window != nullptr) ::GetWindowRect(window, &r);
    out << (title == kAlliesWindowTitle ? "allies" : "enemies") << ' ' << (window ? 1 : 0) << ' '
        << r.left << ' ' << r.top << ' ' << (r.right - r.left) << ' ' << (r.bottom - r.top)
        << ' ' << (window && ::IsWindowVisible(window) ? 1 : 0) << '\n';
  }
}

// UpdateWindow on another thread's window waits until that thread has painted, so
// this measures one full paint plus the thread switch.
void time_paints(int rounds) {
  HWND window = ::FindWindowW(kOverlayWindowClass, kAlliesWindowTitle);
  if (window == nullptr) return;
  LARGE_INTEGER frequency{}, start{}, end{};
  ::QueryPerformanceFrequency(&frequency);
  ::QueryPerformanceCounter(&start);
  for (int i = 0; i < rounds; ++i) {
    ::InvalidateRect(window, nullptr, FALSE);
    ::UpdateWindow(window);
  }
  ::QueryPerformanceCounter(&end);
  const double us = static_cast<double>(end.QuadPart - start.QuadPart) * 1e6 /
                    static_cast<double>(frequency.QuadPart) / rounds;
  std::printf("paint: %d rounds, %.1f us per paint\n", rounds, us);
}

// Waits until both windows exist and have painted what the overlay holds now:
// UpdateWindow on another thread's window returns once that thread has painted.
// The first paint of a fresh overlay (GDI+, fonts, icons) may take seconds under a
// loaded Wine, so the report and the screenshot wait for it rather than a clock.
void paint_both_now() {
  for (int i = 0; i < 300; ++i) {
    HWND allies = ::FindWindowW(kOverlayWindowClass, kAlliesWindowTitle);
    HWND enemies = ::FindWindowW(kOverlayWindowClass, kEnemiesWindowTitle);
    if (allies != nullptr && enemies != nullptr) {
      for (HWND window : {allies, enemies}) {
        ::InvalidateRect(window, nullptr, FALSE);
        ::UpdateWindow(window);
      }
      return;
    }
    ::Sleep(100);
  }
}

void print_cpu_time(HANDLE thread, int seconds) {
  FILETIME created{}, ended{}, kernel{}, user{};
  if (!::GetThreadTimes(thread, &created, &ended, &kernel, &user)) return;
  auto ms = [](const FILETIME& t) {
    return ((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
  };
  std::printf("overlay thread CPU: %.1f ms kernel + %.1f ms user over %d s\n", ms(kernel),
              ms(user), seconds);
  std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  OverlayStartParams params;
  std::wstring players_path, watch_path, status_key, statistics_failure;
  bool statistics_pending = false;
  bool history = false;
  int sort_mode = 0, max_nick_chars = 0;
  int seconds = 10;
  int language = 0;
  int paint_rounds = 0;
  std::wstring report;
  std::vector<std::pair<UINT, int>> posts;
  for (int i = 1; i < argc; ++i) {
    const std::wstring arg = argv[i];
    auto value = [&]() -> const wchar_t* { return i + 1 < argc ? argv[++i] : nullptr; };
    const wchar_t* v = nullptr;
    if (arg == L"--lesta") {
      params.publisher = &quillfen::config::kLesta;
    } else if (arg == L"--statistics-pending") {
      statistics_pending = true;
    } else if (arg == L"--history") {
      history = true;
    } else if (arg.rfind(L"--", 0) == 0 && (v = value()) == nullptr) {
      return usage();
    } else if (arg == L"--config") {
      params.config_path = v;
    } else if (arg == L"--watch") {
      watch_path = v;
    } else if (arg == L"--status") {
      status_key = v;
    } else if (arg == L"--statistics-failed") {
      statistics_failure = v;
    } else if (arg == L"--sort") {
      sort_mode = static_cast<int>(std::wcstol(v, nullptr, 10));
    } else if (arg == L"--nick") {
      max_nick_chars = static_cast<int>(std::wcstol(v, nullptr, 10));
    } else if (arg == L"--seconds") {
      seconds = std::wcstol(v, nullptr, 10);
    } else if (arg == L"--lang") {
      language = std::wcstol(v, nullptr, 10);
    } else if (arg == L"--paint-timing") {
      paint_rounds = std::wcstol(v, nullptr, 10);
    } else if (arg == L"--report") {
      report = v;
    } else if (arg == L"--post") {
      wchar_t* end = nullptr;
      const auto message = static_cast<UINT>(std::wcstoul(v, &end, 0));
      if (end == nullptr || *end != L':') return usage();
      posts.emplace_back(message, static_cast<int>(std::wcstol(end + 1, nullptr, 10)));
    } else if (arg.rfind(L"--", 0) == 0) {
      return usage();
    } else {
      players_path = arg;
    }
  }
  if (players_path.empty()) return usage();
  quillfen::i18n::load_language(language);

  // What the battle session would hand the overlay: the settings of config.json,
  // the parsed players file, and whether the watched recording is there.
  if (params.config_path.empty()) params.config_path = quillfen::paths::config_path().wstring();
  if (auto root = quillfen::config::read_config_root(params.config_path)) {
    params.settings = quillfen::config::read_overlay_settings(*root);
  }
  // The program's main thread owns streamer mode and the colour scheme; here the
  // preview does.
  set_streamer_mode(quillfen::config::streamer_mode(
      quillfen::config::read_config_string(params.config_path, "streamer_mode")));
  set_colour_scheme(quillfen::config::colour_scheme(
      quillfen::config::read_config_string(params.config_path, "colour_scheme")));
  if (sort_mode != 0) params.settings.sort_mode = sort_mode;
  if (max_nick_chars != 0) {
    params.settings.max_nick_chars = quillfen::config::limit_nick_chars(max_nick_chars);
  }
  if (auto text = quillfen::paths::read_whole_file(players_path)) {
    PlayersParse parsed = parse_overlay_players(*text, *params.publisher);
    if (parsed.ok) {
      params.snapshot.players = std::move(parsed.players);
    } else {
      set_status(params.snapshot, quillfen::i18n::keys::user_blocked);
    }
  }
  if (!status_key.empty()) set_status(params.snapshot, status_key);
  params.snapshot.statistics_pending = statistics_pending;
  params.snapshot.statistics_failure = statistics_failure;
  if (history) {
    constexpr std::int64_t kLastMet = 1799101800;  // 2027-01-04 22:30 UTC
    params.snapshot.session = SessionSummary{7, 4, 1820};
    params.snapshot.met_before = {{2, 3, 2, 0, 0, kLastMet},
                                  {6, 1, 1, 1, 0, kLastMet},
                                  {12, 0, 0, 2, 1, kLastMet}};
  }
  params.snapshot.in_battle =
      watch_path.empty() || quillfen::monitor::recording_present(watch_path);

  OverlayThread overlay_thread;
  if (!overlay_thread.restart(params)) return 1;
  HANDLE overlay = overlay_thread.thread_handle();
  paint_both_now();
  ::Sleep(1000);
  for (auto [message, wparam] : posts) {
    if (message == WM_OVERLAY_STREAMER_MODE) set_streamer_mode(wparam != 0);
    if (message == WM_OVERLAY_COLOUR_SCHEME) {
      set_colour_scheme(wparam != 0 ? ColourScheme::colour_blind : ColourScheme::standard);
    }
    overlay_thread.post(message, static_cast<WPARAM>(static_cast<INT_PTR>(wparam)));
  }
  ::Sleep(1000);
  paint_both_now();
  if (!report.empty()) write_report(report);
  if (paint_rounds > 0) time_paints(paint_rounds);
  if (seconds > 2) ::Sleep(static_cast<DWORD>(seconds - 2) * 1000);
  print_cpu_time(overlay, seconds);
  overlay_thread.stop();
  return 0;
}
