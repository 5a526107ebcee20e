#!/usr/bin/env python3
"""End-to-end test: quitting the running quillfen.exe under Wine.

usage: quit_e2e.py BUILD_DIR OUT_DIR

The player's guide says Ctrl+C quits. With a battle fetched and the overlay on
screen, Ctrl+C typed into the console must stop the battle session and the overlay
through the program's one stop path (its lines in log.txt), end the process and
leave config.json as it was. Exit status 0 when every check passed.

Closing the console, logging off and shutting down take the same path in the
program, but Wine's console in a terminal raises none of those events: a closed
terminal ends the process without one.
"""

import os
import sys
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import recording  # noqa: E402
from sim import Simulator, answer_first_start, check, log  # noqa: E402

BATTLE = recording.Battle("Quit_Author", [
    recording.Player(5001, "Quit_Author", 1, 2561),
    recording.Player(5002, "Ally_Two", 1, 6929),
    recording.Player(6001, "Enemy_One", 2, 2561),
    recording.Player(6002, "Enemy_Two", 2, 64001),
])


def config_bytes(sim):
    with open(os.path.join(sim.app_dir, "config.json"), "rb") as f:
        return f.read()


def in_battle_with_overlay(sim):
    folder = sim.start_battle(BATTLE)
    sim.writer.join()
    time.sleep(1.0)
    before = sim.count("Started fetching players list...")
    sim.press("F1")
    sim.wait_for_log("Started fetching players list...", after=before)
    sim.wait_for(lambda: sim.players_files(), "the players file", 30)
    sim.wait_for(lambda: sim.viewable_overlay_windows() == 2, "both overlay windows", 30)
    return folder


def run_and_end(sim, end, reason):
    sim.launch()
    answer_first_start(sim)
    folder = in_battle_with_overlay(sim)
    try:
        settings = config_bytes(sim)
        end(sim)
        sim.wait_for(lambda: not sim.program_pids(), f"quillfen.exe to end after {reason}", 15)
        text = sim.log_text()
        check(f"Stopping: {reason}" in text, f"{reason} went through the stop path")
        check(text.rfind("Stopped") > text.rfind(f"Stopping: {reason}"),
              f"{reason}: the session and the overlay were stopped before the process ended")
        check(config_bytes(sim) == settings, f"{reason}: config.json is intact")
    finally:
        sim.save_log(f"log-{reason.replace(' ', '-').replace('+', '')}")
        sim.end_battle(folder)
        sim.tmux("kill-server", check=False)


def ctrl_c(sim):
    # The terminal's interrupt reaches Wine, which raises the console's Ctrl+C event.
    # (The shell around the program in tmux goes with it, so the pane may close.)
    sim.tmux("send-keys", "-t", "sim", "C-c")


def main():
    build_dir, out_dir = sys.argv[1], sys.argv[2]
    failures = 0
    with Simulator(build_dir, out_dir) as sim:
        try:
            run_and_end(sim, ctrl_c, "Ctrl+C")
        except Exception:
            failures += 1
            traceback.print_exc()
    log("all checks passed" if not failures else "FAILED")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
