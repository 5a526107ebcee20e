// Thread messages by which the rest of the program reaches a running overlay. They
// are posted with PostThreadMessageW to the overlay thread (see overlay_thread_win.h for
// the sender); wParam is read as a signed 32-bit number.
#pragma once

namespace quillfen::overlay {

// wParam -1 toggles, 0 hides, any other value shows.
inline constexpr unsigned WM_OVERLAY_VISIBILITY = 0x8001;
// wParam < 0: opacity - 0.05; > 0: + 0.05; 0: apply and store the current value again.
inline constexpr unsigned WM_OVERLAY_OPACITY = 0x8002;
// wParam < 0: scale - 0.1; > 0: + 0.1; 0: re-create the fonts and store again.
inline constexpr unsigned WM_OVERLAY_SCALE = 0x8003;
// Repaint both windows (the overlay posts it to itself).
inline constexpr unsigned WM_OVERLAY_REFRESH = 0x8004;
// wParam: sort mode 1..5; others are ignored.
inline constexpr unsigned WM_OVERLAY_SORT_MODE = 0x8005;
// wParam: maximum nickname length, clamped to 3..24.
inline constexpr unsigned WM_OVERLAY_NICK_LENGTH = 0x8006;
// wParam bits 0..5: nick, tank, battles, win rate, average damage, team averages.
inline constexpr unsigned WM_OVERLAY_DISPLAY_FIELDS = 0x8007;
// wParam: 0 off, other on.
inline constexpr unsigned WM_OVERLAY_SMART_MODE = 0x8008;
// wParam: 0 normal, other bold.
inline constexpr unsigned WM_OVERLAY_FONT_STYLE = 0x8009;
// A new snapshot waits in the overlay's feed (see overlay_feed.h); wParam 1 also
// shows hidden windows again.
inline constexpr unsigned WM_OVERLAY_PLAYERS = 0x800A;

// Streamer mode was switched (streamer_state.h): repaint both windows now. wParam
// (0 off, 1 on) only names the new state for whoever reads a message trace.
inline constexpr unsigned WM_OVERLAY_STREAMER_MODE = 0x800B;

// The colour scheme was switched (colour_scheme_state.h): repaint both windows.
// wParam (0 standard, 1 colour-blind) only names the new scheme, as above.
inline constexpr unsigned WM_OVERLAY_COLOUR_SCHEME = 0x800C;

}  // namespace quillfen::overlay
