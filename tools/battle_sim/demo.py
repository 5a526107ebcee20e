#!/usr/bin/env python3
"""A demonstration battle: quillfen.exe under Wine fetches one simulated battle.

usage: demo.py BUILD_DIR OUT_DIR [--api-delay-ms N] [--measure] [--auto-battles N]
               [--replays-clutter N] [--replays-backlog N]
               [--api-rtt-ms N [--baseline-build DIR]] [--history-battles N]

Starts the stand-in publisher API, Xvfb and quillfen.exe in tmux, answers the first
start's menus as a user would, plays a battle (a growing recording), presses F1,
waits for the overlay and takes a screenshot, ends the battle and stops everything.
Prints where the console capture, the screenshot and log.txt are.

With --measure it also reports the times from the data file reaching 8 bytes (and
from its holding the roster) to the players file, to the overlay painted with the
roster and to the overlay painted with statistics, the program's CPU time over the
first 5 s of monitoring, over the 60 s idle after them and over 60 s of a running
battle, and its peak memory. The times of the automatic flow come from a second
battle, or from N battles in a row with --auto-battles N (the spread of a figure
shows better over several).

With --replays-clutter N the replays folder holds N old entries (saved replays,
other files and folders) as a player's does after years. With --measure the run
then also compares, side by side, the CPU time over 30 s of a running battle and
the automatic flow's times to the roster painted with the folder empty and with
the N entries, twice each in turn.

With --replays-backlog N and --measure, N finished replay archives that the history
has not read (links to the game's own archives in ../shared/real/recordings) are put
into the replays folder twice: first between battles, timing how long the program
takes to read them all (until log.txt says "Reading saved battles: N of N"); then
just before battles, comparing side by side the CPU time over 30 s of a running
battle and the automatic flow's times to the roster painted with no backlog and
with the backlog being read.

With --api-rtt-ms N the program reaches the stand-in API over HTTPS through a
latency proxy with an N ms round trip (network_measure.py); with --measure the run
then reports roster painted -> statistics painted for the first battle, battles
back to back and a battle after 90 s of idle, first for --baseline-build DIR (a
windows build folder of another commit) when given, then for BUILD_DIR.

With --history-battles N the program starts on a history of N past battles of the
demonstration's author (history_fill), its players met in some of them: the times
and the peak memory then show what years of history cost, beside a run without.
"""

import argparse
import glob
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import network_measure  # noqa: E402
import recording  # noqa: E402
from sim import SimError, Simulator, answer_first_start, log  # noqa: E402

BATTLE = recording.Battle("Demo_Player", [
    recording.Player(5001, "Demo_Player", 1, 2561, clan="DEMO"),
    recording.Player(5002, "Wingman", 1, 6929, prebattle_id=42),
    recording.Player(5003, "Second_Wing", 1, 1, prebattle_id=42),
    recording.Player(6001, "Opponent_A", 2, 2561),
    recording.Player(6002, "Opponent_B", 2, 64001),
    recording.Player(6003, "Opponent_C", 2, 6929),
])


# The colour of the battles cells of the demonstration's players (5101 to 6103
# battles; the enemies' damage too): no other part of the tables draws it, so it
# shows that statistics arrived.
BATTLES_GREEN = (102, 187, 106)
GREEN_PIXELS = 60
# A window with a message is shorter than this; one with a three-row table is taller.
TABLE_HEIGHT = 110


def wait_painted(sim, timeout=60):
    """The moments both overlay windows first show the roster (drawn tables: tall
    windows of many colours) and then the statistics (the battles cells' green), read
    from the screen's frame buffer every few milliseconds. Also returns when the
    players file appeared. Keeps a screenshot of each state."""
    roster_at = statistics_at = None
    known = set(sim.players_files())
    players = written_at = None
    deadline = time.time() + timeout
    while statistics_at is None:
        if time.time() > deadline:
            raise SimError("timed out waiting for the overlay's statistics")
        if players is None:
            new = [f for f in sim.players_files() if f not in known]
            if new:
                players, written_at = new[-1], time.time()
        windows = sim.windows()
        if len(windows) == 2:
            boxes = list(windows.values())
            if roster_at is None and all(box[3] >= TABLE_HEIGHT and sim.frame_colours(box) > 4
                                         for box in boxes):
                roster_at = time.time()
                sim.screenshot("roster-visible")
            if roster_at is not None and all(sim.frame_pixels(box, BATTLES_GREEN) > GREEN_PIXELS
                                             for box in boxes):
                statistics_at = time.time()
                sim.screenshot("statistics-visible")
                break
        time.sleep(0.005)
    if players is None:
        players = sim.wait_for(lambda: [f for f in sim.players_files() if f not in known],
                               "the players file", 10, interval=0.01)[-1]
        written_at = time.time()
    return players, written_at, roster_at, statistics_at


def play(sim, battle, measure, auto=False):
    folder = sim.start_battle(battle)
    pressed_at = None
    if not auto:
        sim.wait_for(lambda: sim.eight_bytes_at, "the recording to reach 8 bytes", 10)
        sim.press("F1")
        pressed_at = time.time()
    players, written_at, roster_at, statistics_at = wait_painted(sim)
    if measure:
        ms = lambda t, since: f"{(t - since) * 1000:.0f} ms"  # noqa: E731
        flow = "automatic flow" if auto else "F1"
        log(f"{flow}: 8 bytes -> players file: {ms(written_at, sim.eight_bytes_at)}; "
            f"-> roster painted: {ms(roster_at, sim.eight_bytes_at)}; "
            f"-> overlay painted with statistics: {ms(statistics_at, sim.eight_bytes_at)}")
        log(f"{flow}: roster in the data file -> roster painted: "
            f"{ms(roster_at, sim.complete_at)}; -> statistics painted: "
            f"{ms(statistics_at, sim.complete_at)}"
            + (f"; F1 posted -> roster painted: {ms(roster_at, pressed_at)}" if pressed_at else ""))
    return folder, players, written_at - sim.eight_bytes_at, statistics_at - sim.eight_bytes_at


def statistics(values):
    values = sorted(values)
    return f"median {values[len(values) // 2]:.0f}, min {values[0]:.0f}, max {values[-1]:.0f}"


def clutter_side_by_side(sim, count, battles=3, rounds=2):
    """CPU in battle and the automatic flow's detection times with the replays folder
    empty and holding `count` old entries, measured in turn in one program run."""
    figures = {"empty": {"cpu": [], "roster": [], "from_complete": []},
               f"{count} entries": {"cpu": [], "roster": [], "from_complete": []}}
    made = []
    for _ in range(rounds):
        for label in figures:
            if label == "empty":
                sim.clear_replays(made)
                made = []
            else:
                made = sim.fill_replays(count)
            for number in range(battles):
                time.sleep(2.5)
                folder = sim.start_battle(recording.Battle("Demo_Player", BATTLE.players[:]))
                players, _, roster_at, _ = wait_painted(sim)
                figures[label]["roster"].append((roster_at - sim.eight_bytes_at) * 1000)
                figures[label]["from_complete"].append((roster_at - sim.complete_at) * 1000)
                if number == 0:
                    figures[label]["cpu"].append(cpu_over(sim, 30) * 1000)
                sim.end_battle(folder)
                sim.wait_for(lambda: not os.path.exists(players), "the overlay to clear", 15)
            log(f"{label}: CPU over 30 s of a running battle {figures[label]['cpu'][-1]:.0f} ms")
    sim.clear_replays(made)
    for label, f in figures.items():
        log(f"replays folder {label}: CPU over 30 s in battle (ms): {statistics(f['cpu'])}; "
            f"automatic flow, 8 bytes -> roster painted (ms): {statistics(f['roster'])}; "
            f"roster in the data file -> roster painted (ms): {statistics(f['from_complete'])}")
    return figures


REAL_RECORDINGS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..",
                               "shared", "real", "recordings")


def fill_backlog(sim, count, tag):
    """Puts `count` finished archives into the replays folder under names of their
    own: symbolic links to the game's archives (the files themselves, and their
    write times, stay as they are). Returns the paths, for clear_replays()."""
    sources = sorted(glob.glob(os.path.join(REAL_RECORDINGS, "*.wotbreplay")))
    if not sources:
        raise SimError(f"no archives in {REAL_RECORDINGS} for a backlog")
    made = []
    for i in range(count):
        path = os.path.join(sim.replays_dir, f"2025{1 + i % 12:02d}{1 + i % 28:02d}_Backlog{tag}_{i}.wotbreplay")
        os.symlink(os.path.abspath(sources[i % len(sources)]), path)
        made.append(path)
    log(f"replays folder: {count} archives not yet read ({tag})")
    return made


DONE_LINE = re.compile(r"Reading saved battles: ([0-9,]+) of \1\b")


def backlog_read(sim, count, seen):
    """Waits for the history's last progress line after the `seen` ones before: a
    backlog of at least `count` (an archive a battle has just left may join it)."""
    def done():
        lines = DONE_LINE.findall(sim.log_text())
        return len(lines) > seen and int(lines[-1].replace(",", "")) >= count
    sim.wait_for(done, f"{count} archives read", timeout=max(120, count / 20))


def backlog_side_by_side(sim, count, battles=3):
    """The time to read `count` archives between battles; then CPU in battle and the
    automatic flow's times to the roster with no backlog and with one being read."""
    seen = len(DONE_LINE.findall(sim.log_text()))
    made = fill_backlog(sim, count, "A")
    start = time.time()
    backlog_read(sim, count, seen)
    log(f"backlog of {count} archives read between battles in {time.time() - start:.1f} s")
    figures = {"no backlog": {"cpu": [], "roster": []},
               f"backlog of {count} being read": {"cpu": [], "roster": []}}
    for label in figures:
        if label != "no backlog":
            made += fill_backlog(sim, count, "B")
        for number in range(battles):
            time.sleep(2.5)
            folder = sim.start_battle(recording.Battle("Demo_Player", BATTLE.players[:]))
            players, _, roster_at, _ = wait_painted(sim)
            figures[label]["roster"].append((roster_at - sim.eight_bytes_at) * 1000)
            if number == 0:
                figures[label]["cpu"].append(cpu_over(sim, 30) * 1000)
            sim.end_battle(folder)
            sim.wait_for(lambda: not os.path.exists(players), "the overlay to clear", 15)
    for label, f in figures.items():
        log(f"{label}: CPU over 30 s in battle (ms): {statistics(f['cpu'])}; "
            f"automatic flow, 8 bytes -> roster painted (ms): {statistics(f['roster'])}")
    sim.clear_replays(made)
    return figures


def prepare_history(sim, battles):
    """A history of `battles` past battles of the demonstration's author in the data
    folder before the program starts, with each of the battle's players met in
    about one in ten of them (history_fill)."""
    os.makedirs(sim.app_dir, exist_ok=True)
    database = os.path.join(sim.app_dir, "history.sqlite3")
    tool = os.path.join(sim.build_dir, "bin", "history_fill.exe")
    accounts = [str(p.account_id) for p in BATTLE.players]
    start = time.time()
    r = subprocess.run(["wine", tool, "Z:" + database.replace("/", "\\"), str(battles)] + accounts,
                       env=sim.wine_env(), stdin=subprocess.DEVNULL, capture_output=True, text=True)
    if r.returncode != 0:
        raise SimError(f"history_fill failed: {r.stdout}{r.stderr}")
    log(f"history prepared: {r.stdout.strip()} in {time.time() - start:.1f} s "
        f"({os.path.getsize(database) / 1048576:.1f} MiB)")


def cpu_over(sim, seconds):
    start = sim.cpu_seconds()
    time.sleep(seconds)
    return sim.cpu_seconds() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("out_dir")
    parser.add_argument("--api-delay-ms", type=int, default=0)
    parser.add_argument("--measure", action="store_true")
    parser.add_argument("--auto-battles", type=int, default=1)
    parser.add_argument("--replays-clutter", type=int, default=0)
    parser.add_argument("--replays-backlog", type=int, default=0)
    parser.add_argument("--api-rtt-ms", type=int)
    parser.add_argument("--baseline-build")
    parser.add_argument("--history-battles", type=int, default=0)
    parser.add_argument("--tools-bin", help="where trust_root.exe is (default BUILD_DIR/bin)")
    args = parser.parse_args()

    if args.measure and args.api_rtt_ms is not None:
        network_measure.run(args.build_dir, args.out_dir, args.api_rtt_ms, BATTLE, wait_painted,
                            args.baseline_build, args.tools_bin)
        return 0
    with Simulator(args.build_dir, args.out_dir, api_delay_ms=args.api_delay_ms,
                   api_rtt_ms=args.api_rtt_ms, tools_bin=args.tools_bin) as sim:
        if args.history_battles:
            prepare_history(sim, args.history_battles)
        sim.launch()
        answer_first_start(sim)
        # Measured side by side below; without --measure the battle runs among them.
        if args.replays_clutter and not args.measure:
            sim.fill_replays(args.replays_clutter)
        if args.measure:
            # The overlay is made ready (hidden) as monitoring starts: a cost of the
            # start, shown apart from the idle figure after it.
            log(f"CPU time over the first 5 s of monitoring: {cpu_over(sim, 5):.2f} s")
            log(f"CPU time over 60 s idle: {cpu_over(sim, 60):.2f} s")
        folder, players, _, _ = play(sim, BATTLE, args.measure)
        time.sleep(1)
        shot = sim.screenshot("demo-overlay")
        console = sim.save_screen("demo")
        if args.measure:
            log(f"CPU time over 60 s of a running battle: {cpu_over(sim, 60):.2f} s")
        sim.end_battle(folder)
        sim.wait_for(lambda: not os.path.exists(players), "the overlay to clear", 15)
        if args.measure:
            # Further battles, fetched by the automatic flow without a key press.
            for _ in range(max(1, args.auto_battles)):
                later = recording.Battle("Demo_Player", BATTLE.players[:])
                time.sleep(2.5)
                folder, players, _, _ = play(sim, later, True, auto=True)
                sim.end_battle(folder)
                sim.wait_for(lambda: not os.path.exists(players), "the overlay to clear", 15)
            if args.replays_clutter:
                clutter_side_by_side(sim, args.replays_clutter)
            if args.replays_backlog:
                backlog_side_by_side(sim, args.replays_backlog)
            log(f"peak memory of quillfen.exe: {sim.peak_memory_kib() / 1024:.1f} MiB")
        logfile = sim.save_log("demo-log")
    print()
    print("Demonstration battle finished.")
    print(f"  screenshot of the overlay: {shot}")
    print(f"  console of quillfen.exe:   {console}")
    print(f"  log.txt of quillfen.exe:   {logfile}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
