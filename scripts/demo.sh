#!/usr/bin/env bash
# The main job, as a demonstration: one simulated battle fetched by the real
# quillfen.exe under Wine. The battle simulator starts the stand-in publisher API,
# an Xvfb screen and quillfen.exe in tmux, answers its first-start menus as a user
# would, writes a growing battle recording where the game writes it, presses F1,
# waits for the overlay, takes a screenshot, ends the battle and stops everything.
# It prints where the screenshot, the console and log.txt were saved.
# usage: scripts/demo.sh [--measure] [--api-delay-ms N] [--auto-battles N] [--replays-clutter N]
#                        [--replays-backlog N] [--api-rtt-ms N [--baseline-build DIR]]
#                        [--history-battles N]
#   --measure: timing, CPU and memory figures; --replays-clutter N: a replays folder
#   holding N old entries (with --measure: compared side by side with an empty one);
#   --replays-backlog N: N archives the history has not read (with --measure: the time
#   to read them, and battles side by side with and without them being read);
#   --api-rtt-ms N: the API over HTTPS with an N ms round trip (with --measure: roster
#   painted -> statistics painted, after DIR's quillfen.exe when --baseline-build DIR)
#   --history-battles N: the program starts on a history of N past battles
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/setup.sh
cmake --preset windows >/dev/null
cmake --build --preset windows --target quillfen post_hotkey trust_root history_fill -j "$(nproc)"
exec python3 tools/battle_sim/demo.py build/windows build/windows/demo "$@"
