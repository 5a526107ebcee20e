"""Roster painted -> statistics painted over a network with a round trip.

The program reaches the stand-in API over HTTPS through the latency proxy
(tools/latency_proxy/), verifying its certificate against a test authority that
the Wine prefix trusts. Three kinds of battle are measured in one program run:
the first battle after the start (F1), battles back to back (the automatic flow,
a few seconds apart) and a battle after 90 s of idle, when the stand-in has
closed its idle connections (it does so after 60 s, as real servers do).

The game creates a battle's recording folder seconds before its data file holds
the roster; the simulated battles keep that gap (ROSTER_AFTER_S).
"""

import json
import os
import time

import recording
from sim import SimError, Simulator, answer_first_start, log

# The pause between the pieces of a recording: with three pieces, the roster is
# in the data file about three seconds after the folder appeared.
PIECE_DELAY_S = 1.0
ROSTER_AFTER_S = 3 * PIECE_DELAY_S
IDLE_S = 90
BACK_TO_BACK = 3


# As demo.py judges the tables (the battles cells' green shows the statistics).
BATTLES_GREEN_BGR = bytes((106, 187, 102))
GREEN_PIXELS = 60
TABLE_HEIGHT = 110


def colours(sim, box):
    seen = set()
    for row in sim.frame_rows(box):
        seen.update(memoryview(row).cast("I"))
    return len(seen)


def green(sim, box):
    return sum(row.count(BATTLES_GREEN_BGR) for row in sim.frame_rows(box))


def wait_painted_finely(sim, timeout=60):
    """The moments both windows show the roster and then the statistics, read from
    the frame buffer as often as it can be: the round trips measured here are as
    short as a demo's polling step, so once the roster is seen the window boxes
    are kept (no X request per look) and pixels are counted in C."""
    known = set(sim.players_files())
    roster_at = None
    boxes = None
    deadline = time.time() + timeout
    looks = 0
    while True:
        if time.time() > deadline:
            raise SimError("timed out waiting for the overlay's statistics")
        if roster_at is None or looks % 50 == 0:
            windows = sim.windows()
            boxes = list(windows.values()) if len(windows) == 2 else None
        looks += 1
        if boxes is None:
            time.sleep(0.002)
            continue
        if roster_at is None:
            if all(box[3] >= TABLE_HEIGHT and colours(sim, box) > 4 for box in boxes):
                roster_at = time.time()
            continue
        if all(green(sim, box) > GREEN_PIXELS for box in boxes):
            statistics_at = time.time()
            break
        time.sleep(0.001)
    players = sim.wait_for(lambda: [f for f in sim.players_files() if f not in known],
                           "the players file", 10, interval=0.01)[-1]
    sim.screenshot("statistics-visible")
    return players, None, roster_at, statistics_at


def battle(template):
    return recording.Battle(template.author, template.players[:])


def measure_one(sim, template, _wait_painted, press_f1=False):
    folder = sim.start_battle(battle(template), delay=PIECE_DELAY_S)
    if press_f1:
        # The player presses F1 once in battle, when the roster is there.
        sim.wait_for(lambda: sim.complete_at, "the roster in the data file", 30)
        sim.press("F1")
    players, _, roster_at, statistics_at = wait_painted_finely(sim)
    sim.end_battle(folder)
    sim.wait_for(lambda: not os.path.exists(players), "the overlay to clear", 15)
    return (statistics_at - roster_at) * 1000


def measure_build(build_dir, out_dir, rtt_ms, tools_bin, template, wait_painted):
    """The three figures (ms) of one build: first, after idle, back to back (median)."""
    with Simulator(build_dir, out_dir, api_rtt_ms=rtt_ms, tools_bin=tools_bin) as sim:
        sim.launch()
        answer_first_start(sim)
        time.sleep(2)
        first = measure_one(sim, template, wait_painted, press_f1=True)
        log(f"first battle: {first:.0f} ms")
        back = []
        for _ in range(BACK_TO_BACK):
            time.sleep(2.5)
            back.append(measure_one(sim, template, wait_painted))
            log(f"back to back: {back[-1]:.0f} ms")
        log(f"idle for {IDLE_S} s")
        time.sleep(IDLE_S)
        idle = measure_one(sim, template, wait_painted)
        log(f"after idle: {idle:.0f} ms")
        sim.save_log("network-log")
        # Which connection each request came over (client_port), for a look later.
        with open(os.path.join(out_dir, "api-requests.json"), "w") as out:
            json.dump(sim.api_requests(), out, indent=1)
    return {"first": first, "after idle": idle, "back to back": sorted(back)[len(back) // 2]}


def line(rtt_ms, figures):
    return (f"network: RTT {rtt_ms} ms over TLS: roster painted -> statistics painted: "
            f"first {figures['first']:.0f} ms, after idle {figures['after idle']:.0f} ms, "
            f"back to back {figures['back to back']:.0f} ms")


def round_trips(rtt_ms, figures):
    return ", ".join(f"{kind} {value / rtt_ms:.2f}" for kind, value in figures.items())


def run(build_dir, out_dir, rtt_ms, template, wait_painted, baseline_build=None, tools_bin=None):
    """Measures `baseline_build` first (when given) and then `build_dir`, in turn.
    trust_root.exe comes from `tools_bin` (default: BUILD_DIR/bin)."""
    tools_bin = tools_bin or os.path.join(os.path.abspath(build_dir), "bin")
    results = []
    if baseline_build:
        log(f"measuring the baseline build {baseline_build}")
        results.append(("baseline", measure_build(baseline_build, os.path.join(out_dir, "baseline"),
                                                  rtt_ms, tools_bin, template, wait_painted)))
    log(f"measuring the build {build_dir}")
    results.append(("this build", measure_build(build_dir, out_dir, rtt_ms, tools_bin, template,
                                                wait_painted)))
    print()
    for label, figures in results:
        print(f"{label}: {line(rtt_ms, figures)}")
        print(f"{label}: in round trips: {round_trips(rtt_ms, figures)}")
    if len(results) == 2:
        base, ours = results[0][1], results[1][1]
        print("this build / baseline: " +
              ", ".join(f"{kind} {ours[kind] / base[kind]:.2f}" for kind in ours))
    return results
