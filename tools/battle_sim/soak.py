#!/usr/bin/env python3
"""Months on a player's machine, compressed: N battles back to back through one run
of quillfen.exe under Wine.

usage: soak.py BUILD_DIR OUT_DIR [--battles N]

The first battle is fetched with F1, which arms the automatic flow; every later one
is fetched by it. Among the battles the player hides and shows the overlay (F2),
switches streamer mode on and off (F5) and drags both windows. After each battle
the process's resident memory, its kernel handle count and its GDI and USER objects
(where Wine reports them; -1 where it does not) and, from the Linux side, its open
file descriptors and threads and the descriptors of the prefix's wineserver (which
holds the objects behind kernel handles) are sampled into OUT_DIR/soak.csv. The end report
compares every sample after the first 10 battles with the 10th.

The run uses a copy of bin/ whose quillfen.exe is stripped of debug information,
as the release's is: Wine reads a build's debug information into memory in some
runs, which would hide what the program itself holds. The copy has its own Wine
prefix, so another simulator may run beside it.
"""

import argparse
import csv
import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import recording  # noqa: E402
from sim import SimError, Simulator, answer_first_start, log  # noqa: E402

PLAYERS = [
    recording.Player(7001, "Soak_Player", 1, 2561, clan="SOAK"),
    recording.Player(7002, "Soak_Wing", 1, 6929, prebattle_id=7),
    recording.Player(7003, "Soak_Third", 1, 1),
    recording.Player(8001, "Soak_Foe_A", 2, 2561),
    recording.Player(8002, "Soak_Foe_B", 2, 64001),
    recording.Player(8003, "Soak_Foe_C", 2, 6929),
]
ALLIES, ENEMIES = "Союзники", "Противники"
SETTLE_BATTLES = 10
MEMORY_GOAL_KIB = 2 * 1024


def stage(build_dir, out_dir):
    """A build folder of its own: bin/ with the stripped program and the helpers."""
    staged = os.path.join(out_dir, "build")
    bin_dir = os.path.join(staged, "bin")
    os.makedirs(bin_dir, exist_ok=True)
    for name in ("quillfen.exe", "post_hotkey.exe", "sim_probe.exe"):
        shutil.copy2(os.path.join(build_dir, "bin", name), bin_dir)
    subprocess.run(["x86_64-w64-mingw32-strip", "--strip-debug",
                    os.path.join(bin_dir, "quillfen.exe")], check=True)
    return staged


def status_kib(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def sample(sim):
    """Resident memory (KiB), Wine's handle and GUI object counts and the Linux-side
    descriptors and threads of quillfen.exe."""
    pids = sim.program_pids()
    if not pids:
        raise SimError("quillfen.exe is not running")
    # Wine's preloader and the program share the name; the program is the big one.
    pid = max(pids, key=lambda p: status_kib(p, "VmRSS"))
    row = {"rss_kib": status_kib(pid, "VmRSS"), "threads": status_kib(pid, "Threads"),
           "fds": len(os.listdir(f"/proc/{pid}/fd")), "server_fds": server_fds(sim)}
    r = subprocess.run(["wine", os.path.join(sim.build_dir, "bin", "sim_probe.exe"), "counts",
                        "quillfen.exe"], env=sim.wine_env(), stdin=subprocess.DEVNULL,
                       capture_output=True, text=True)
    counts = dict(part.split("=") for part in r.stdout.split() if "=" in part)
    for key in ("handles", "gdi", "user"):
        row[key] = int(counts.get(key, -1))
    if row["handles"] == 0:
        row["handles"] = -1  # Wine answers the query with 0: not counted
    return row


def server_fds(sim):
    """Descriptors of the prefix's wineserver, which holds the objects behind every
    kernel handle of the prefix's processes (quillfen.exe and Wine's own services):
    where Wine reports no handle count, a leak of handles shows here."""
    for d in os.listdir("/proc"):
        if not d.isdigit():
            continue
        try:
            with open(f"/proc/{d}/comm") as f:
                if not f.read().startswith("wineserver"):
                    continue
            with open(f"/proc/{d}/environ", "rb") as f:
                if f"WINEPREFIX={sim.prefix}".encode() not in f.read().split(b"\0"):
                    continue
            return len(os.listdir(f"/proc/{d}/fd"))
        except OSError:
            continue
    return -1


def drag(sim, title, dx, dy):
    subprocess.run(["wine", os.path.join(sim.build_dir, "bin", "sim_probe.exe"), "drag", title,
                    str(dx), str(dy)], env=sim.wine_env(), stdin=subprocess.DEVNULL,
                   capture_output=True, check=True)


def play_one(sim, number):
    """One battle from its recording to its end, with the keys of this battle."""
    known = set(sim.players_files())
    folder = sim.start_battle(recording.Battle("Soak_Player", PLAYERS[:]))
    if number == 1:
        sim.wait_for(lambda: sim.eight_bytes_at, "the recording to reach 8 bytes", 10)
        sim.press("F1")
    players = sim.wait_for(lambda: [f for f in sim.players_files() if f not in known],
                           f"battle {number}'s players file", 60)[-1]
    sim.wait_for(lambda: len(sim.windows()) == 2, "both overlay windows", 20)
    if number % 4 == 0:
        sim.press("F2")  # hidden for a moment, then back
        time.sleep(0.3)
        sim.press("F2")
    if number % 5 == 0:
        sim.press("F5")  # streamer mode on and off again
        time.sleep(0.3)
        sim.press("F5")
    if number % 3 == 0:
        for title in (ALLIES, ENEMIES):
            drag(sim, title, 12, 8)
            drag(sim, title, -12, -8)
    time.sleep(1)
    sim.end_battle(folder)
    sim.wait_for(lambda: not os.path.exists(players), f"battle {number}'s end", 20)
    # The detector lets a battle go after six polls without its recording.
    time.sleep(2.5)


def report(rows):
    if len(rows) <= SETTLE_BATTLES:
        log(f"only {len(rows)} battles: nothing to compare after the first {SETTLE_BATTLES}")
        return True
    base = rows[SETTLE_BATTLES - 1]
    later = rows[SETTLE_BATTLES:]
    ok = True
    growth = max(r["rss_kib"] for r in later) - base["rss_kib"]
    log(f"resident memory: battle 1 {rows[0]['rss_kib'] / 1024:.1f} MiB, battle "
        f"{SETTLE_BATTLES} {base['rss_kib'] / 1024:.1f} MiB, last (battle {len(rows)}) "
        f"{rows[-1]['rss_kib'] / 1024:.1f} MiB, most above battle {SETTLE_BATTLES}: "
        f"{growth / 1024:+.2f} MiB (goal at most +2 MiB)")
    ok &= growth <= MEMORY_GOAL_KIB
    for key in ("handles", "gdi", "user", "fds", "threads", "server_fds"):
        if base[key] < 0:
            log(f"{key}: not reported under this Wine")
            continue
        most = max(r[key] for r in later)
        log(f"{key}: battle 1 {rows[0][key]}, battle {SETTLE_BATTLES} {base[key]}, last "
            f"{rows[-1][key]}, most after battle {SETTLE_BATTLES}: {most}")
        ok &= most <= base[key]
    log("soak goal met" if ok else "soak goal NOT met")
    return ok


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("out_dir")
    parser.add_argument("--battles", type=int, default=300)
    args = parser.parse_args()
    # A long run is ended with kill: it still stops everything it started.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

    os.makedirs(args.out_dir, exist_ok=True)
    staged = stage(os.path.abspath(args.build_dir), os.path.abspath(args.out_dir))
    rows = []
    fields = ["battle", "seconds", "rss_kib", "handles", "gdi", "user", "fds", "threads",
              "server_fds"]
    with open(os.path.join(args.out_dir, "soak.csv"), "w", newline="") as out, \
            Simulator(staged, args.out_dir) as sim:
        writer = csv.DictWriter(out, fieldnames=fields)
        writer.writeheader()
        sim.launch()
        answer_first_start(sim)
        started = time.time()
        try:
            for number in range(1, args.battles + 1):
                play_one(sim, number)
                row = sample(sim)
                row.update(battle=number, seconds=round(time.time() - started))
                rows.append(row)
                writer.writerow(row)
                out.flush()
                log(f"battle {number}: {row['rss_kib'] / 1024:.1f} MiB resident, handles "
                    f"{row['handles']}, GDI {row['gdi']}, USER {row['user']}, fds {row['fds']}, "
                    f"threads {row['threads']}, wineserver fds {row['server_fds']}")
        finally:
            sim.save_screen("soak")
            report(rows)
    return 0


if __name__ == "__main__":
    sys.exit(main())
