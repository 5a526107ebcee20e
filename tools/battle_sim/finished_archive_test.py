#!/usr/bin/env python3
"""The simulator's finished replay archives, read back by `quillfen-export history`:
every battle of the end-to-end run's kind, with its players, teams, platoons, result
and the author's results as finished_archive.py made them.

usage: finished_archive_test.py --export PROGRAM
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import finished_archive  # noqa: E402
import recording  # noqa: E402
from recording import Battle, Player  # noqa: E402

WINNER = Battle("Sim_Author", [
    Player(5001, "Sim_Author", 1, 2561, clan="SIM"),
    Player(5002, "Ally_Two", 1, 6929, prebattle_id=77),
    Player(5003, "Ally_Three", 1, 1, prebattle_id=77),
    Player(6001, "Enemy_One", 2, 2561),
    Player(6002, "Enemy_Two", 2, 64001),
    Player(6003, "Enemy_Three", 2, 6929),
], started_at=1773051624)
LOSER = Battle("SIM_AUTHOR", [
    Player(7001, "Second_Ally", 1, 6929),
    Player(8001, "Second_Enemy", 2, 1),
    Player(5001, "Sim_Author", 2, 2561),
    Player(8002, "Третий", 2, 2561, clan="ЯЯ"),
], started_at=1773051000)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--export", required=True)
    args = parser.parse_args()
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    with tempfile.TemporaryDirectory() as work:
        folder = os.path.join(work, "replays")
        os.mkdir(folder)
        for battle in (WINNER, LOSER):
            finished_archive.leave_archive(folder, battle, recording.stream(battle))
        # Two battles that end in the same minute keep both archives.
        finished_archive.leave_archive(folder, Battle("Sim_Author", WINNER.players, started_at=WINNER.started_at),
                                       recording.stream(WINNER))
        out = os.path.join(work, "history.json")
        done = subprocess.run([args.export, "history", folder, "--json", out],
                              capture_output=True, text=True)
        check(done.returncode == 0, f"exit status {done.returncode}: {done.stderr}")
        with open(out, encoding="utf-8") as f:
            battles = json.load(f)
    check(len(battles) == 3, f"{len(battles)} battles")
    if failures or len(battles) != 3:
        print("\n".join(failures))
        return 1
    lost, won = battles[0], battles[1]
    check(won["arena_id"] == str(WINNER.arena_id), "the arena id")
    check(won["started_at"] == WINNER.started_at, "the start")
    check((won["result"], won["finish_reason"], won["mode"], won["map"]) == ("win", 1, 1, "rift"),
          "result, finish, mode and map of the won battle")
    check((won["author_account_id"], won["author_nickname"], won["tank_id"]) == (5001, "Sim_Author", 2561),
          "the author")
    check((won["kills"], won["damage_dealt"], won["xp"], won["credits"], won["survived"])
          == (1, finished_archive.HEALTH, 1000, 40000, True), f"the author's results {won}")
    players = {p["account_id"]: p for p in won["players"]}
    check(sorted(players) == [5001, 5002, 5003, 6001, 6002, 6003], "who played")
    check(players[5002]["platoon_mate_ids"] == [5003] and players[5001]["platoon_mate_ids"] == [],
          "the platoon")
    check(players[5001]["clan_tag"] == "SIM" and players[6002]["tank_id"] == 64001, "clan and tank")
    check([p["team"] for p in won["players"]] == [1, 1, 1, 2, 2, 2], "teams, team 1 first")
    check((lost["result"], lost["survived"], lost["kills"]) == ("loss", False, 0),
          f"the lost battle {lost['result']} {lost['survived']}")
    check({p["nickname"]: p["clan_tag"] for p in lost["players"]}["Третий"] == "ЯЯ", "Cyrillic names")
    check(battles[2]["arena_id"] != won["arena_id"], "each battle its own arena")
    print("\n".join(failures) if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
