#!/usr/bin/env python3
"""End-to-end test: a second quillfen.exe started while one runs, under Wine.

usage: one_copy_e2e.py BUILD_DIR OUT_DIR

One Windows session (one wineserver), two consoles (tmux sessions). Whenever the
second copy starts, it must say in the player's language that Quillfen is already
running and exit with status 1, leaving every file of the application data folder
(config.json, log.txt, the players file) byte for byte as it was, while the first
copy goes on. Three moments: the first copy at its language menu (nothing chosen
yet: English, and no config.json may appear), the first copy fetching a battle
(English stored), and a first copy whose player chose Ukrainian. Then the first
copy is killed, and the next one must run: no lock outlives its copy. Exit status
0 when every check passed.
"""

import json
import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import recording  # noqa: E402
from sim import Simulator, SimError, answer_first_start, check, log  # noqa: E402

BATTLE = recording.Battle("Copy_Author", [
    recording.Player(7001, "Copy_Author", 1, 2561),
    recording.Player(7002, "Ally_Two", 1, 6929),
    recording.Player(8001, "Enemy_One", 2, 2561),
    recording.Player(8002, "Enemy_Two", 2, 64001),
])

ALREADY_RUNNING = {
    "en": "Quillfen is already running in this Windows session",
    "uk": "Квілфен уже запущено в цьому сеансі Windows",
}
EXITED = re.compile(r"\[sim\] program exited with code (\d+)")


def app_files(sim):
    """Every file of the application data folder with its bytes."""
    files = {}
    if os.path.isdir(sim.app_dir):
        for name in sorted(os.listdir(sim.app_dir)):
            path = os.path.join(sim.app_dir, name)
            if os.path.isfile(path):
                with open(path, "rb") as f:
                    files[name] = f.read()
    return files


def second_copy(sim, moment, language):
    """Starts the second copy beside the running first one and checks what it did."""
    before = app_files(sim)
    first_pids = sim.program_pids()
    check(len(first_pids) == 1, f"{moment}: one copy runs before the second starts")
    session = f"second-{language}-{len(os.listdir(sim.out_dir))}"
    sim.launch(session=session)
    try:
        screen = sim.wait_for(lambda: EXITED.search(sim.screen(session)) and sim.screen(session),
                              f"the second copy to end ({moment})", 30)
    finally:
        sim.save_screen(f"second-copy-{moment.replace(' ', '-')}", session)
        sim.tmux("kill-session", "-t", session, check=False)
    check(EXITED.search(screen).group(1) == "1", f"{moment}: the second copy exits with status 1")
    check(ALREADY_RUNNING[language] in screen,
          f"{moment}: the second copy says in {language} that Quillfen is already running")
    after = app_files(sim)
    check(sorted(after) == sorted(before),
          f"{moment}: no file of the application folder was made or removed {sorted(after)}")
    for name, data in before.items():
        if name == "log.txt":
            # The first copy may go on logging; the second one would have emptied it.
            check(after[name].startswith(data), f"{moment}: log.txt kept every line")
        else:
            check(after[name] == data, f"{moment}: {name} is as it was")
    check(sim.program_pids() == first_pids, f"{moment}: the first copy still runs")


def main():
    build_dir, out_dir = sys.argv[1], sys.argv[2]
    with Simulator(build_dir, out_dir) as sim:
        try:
            sim.launch()
            sim.wait_for_text(" Українська", 60)
            second_copy(sim, "at the language menu", "en")
            check("config.json" not in app_files(sim), "no config.json before a language is chosen")

            answer_first_start(sim)
            folder = sim.start_battle(BATTLE)
            sim.writer.join()
            time.sleep(1.0)
            sim.press("F1")
            sim.wait_for(lambda: sim.players_files(), "the players file", 30)
            sim.wait_for(lambda: sim.viewable_overlay_windows() == 2, "both overlay windows", 30)
            second_copy(sim, "in battle", "en")
            # The first copy goes on: F1 again is answered as for a battle fetched.
            fetched = "The players of this battle are fetched already"
            n = sim.count(fetched)
            sim.press("F1")
            sim.wait_for_log(fetched, 15, after=n)
            log("ok: the first copy still answers F1")
            sim.end_battle(folder)
            sim.save_log("log-english")

            sim.stop_program()
            config = sim.config()
            config["lang"] = "uk"
            with open(os.path.join(sim.app_dir, "config.json"), "w", encoding="utf-8") as f:
                f.write(json.dumps(config, ensure_ascii=False))
            sim.launch()
            sim.wait_for_text("Запустити Квілфен", 60)  # the main menu in Ukrainian
            second_copy(sim, "in Ukrainian", "uk")
            sim.save_log("log-ukrainian")

            # A copy that dies without a word (killed, crashed) leaves no lock behind.
            for pid in sim.program_pids():
                os.kill(pid, signal.SIGKILL)
            sim.wait_for(lambda: not sim.program_pids(), "the killed copy to be gone", 15)
            sim.launch()
            screen = sim.wait_for_text("Запустити Квілфен", 60)
            check(ALREADY_RUNNING["uk"] not in screen, "after a copy was killed, the next one runs")
        except SimError as e:
            print(f"FAILED: {e}", flush=True)
            return 1
    log("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
