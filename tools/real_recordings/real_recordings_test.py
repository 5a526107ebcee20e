#!/usr/bin/env python3
"""Every recording the game wrote, exported and checked against the game's own record.

Each replay archive in the recordings folder goes through quillfen-export twice: as
the archive, and as the bare data.wotreplay stream that a capture makes. The players
file must agree with battle_results.dat, the game's end-of-battle record: the same
accounts, nicknames, teams, tanks and platoons, and the author (meta.json's dbid)
marked. Who took part is who has a vehicle in the record: a training room's record
may also list a member without one. An archive of version 4.x without a record is
compared with the vehicle list the recording itself holds (read apart from the
export, checked against meta.json and the recording's kills; vehicle_list.py); any
other archive without a record only has to export and mark its author.

usage: real_recordings_test.py --export PROGRAM [--runner CMD...] --recordings DIR

--runner runs a Windows program (the cross build's emulator); paths then reach the
program as Z: paths. The stand-in publisher API of the ctest run answers the
statistics (QUILLFEN_STANDIN_PORT_FILE). Exit 77 (skipped) when DIR is missing.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile
import urllib.request
import uuid
import zipfile
from collections import Counter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from battle_results import read_battle_results  # noqa: E402
from vehicle_list import read_recording_roster  # noqa: E402

SKIPPED = 77
LARGEST_PLATOON = 2


def rooms(record):
    """The prebattle ids shared by more than two players: training rooms or teams."""
    sharing = Counter(p.prebattle_id for p in record.players.values() if p.prebattle_id)
    return {prebattle for prebattle, n in sharing.items() if n > LARGEST_PLATOON}


def expected_mates(record):
    """account id -> sorted platoon mates, by the game's record."""
    room_ids = rooms(record)
    mates = {}
    for p in record.players.values():
        if not p.prebattle_id or p.prebattle_id in room_ids:
            mates[p.account_id] = []
            continue
        mates[p.account_id] = sorted(
            q.account_id for q in record.players.values()
            if q.prebattle_id == p.prebattle_id and q.team == p.team
            and q.account_id != p.account_id)
    return mates


def participants(record):
    """The record's players who took part: those with a vehicle. A training room's
    record can also list a member without one, who did not play."""
    return {a: p for a, p in record.players.items() if p.tank_id is not None}


def compare(players, record, author_id):
    """The differences between a players file and the game's record, as lines."""
    record.players = participants(record)
    problems = []
    by_id = {p["account_id"]: p for p in players}
    extra = sorted(set(by_id) - set(record.players))
    missing = sorted(set(record.players) - set(by_id))
    if extra:
        problems.append(f"accounts the record does not hold: {extra}")
    if missing:
        problems.append(f"accounts of the record missing: {missing}")
    mates = expected_mates(record)
    room_ids = rooms(record)
    for account_id, want in sorted(record.players.items()):
        got = by_id.get(account_id)
        if got is None:
            continue
        checks = [("nickname", got.get("nickname"), want.nickname),
                  ("team", got.get("team_number"), want.team),
                  ("platoon mates", sorted(got.get("platoon_mate_ids", [])),
                   mates[account_id])]
        if want.tank_id is not None:
            checks.append(("tank", got.get("tank_id"), want.tank_id))
        for what, have, should in checks:
            if have != should:
                problems.append(f"{account_id} {what}: {have!r}, the record says {should!r}")
        if want.prebattle_id in room_ids and "platoon_id" in got:
            problems.append(f"{account_id} keeps the room's prebattle id as a platoon id")
    problems += author_problems(players, author_id)
    return problems


def author_problems(players, author_id):
    marked = [p["account_id"] for p in players if p.get("is_author")]
    if marked != [author_id]:
        return [f"author marks on {marked}, meta.json names {author_id}"]
    return []


class Exporter:
    def __init__(self, program, runner, work):
        self.program = program
        self.runner = runner
        self.work = work
        with open(os.environ["QUILLFEN_STANDIN_PORT_FILE"]) as f:
            port = int(f.read().strip())
        session = "real-" + uuid.uuid4().hex[:12]
        self.base = f"http://127.0.0.1:{port}/s/{session}"
        control = f"http://127.0.0.1:{port}/_control/{session}/"
        for publisher in ("wargaming", "lesta"):
            urllib.request.urlopen(control + "tank_list/" + publisher, data=b"{}").read()
        self.env = dict(os.environ)
        self.env.update({
            "QUILLFEN_WG_API_BASE": self.base,
            "QUILLFEN_LESTA_API_BASE": self.base + "/lesta",
            "QUILLFEN_TANKS_DB_BASE": self.base,
            "QUILLFEN_WG_APPLICATION_IDS": "real0,real1",
            "QUILLFEN_LESTA_APPLICATION_IDS": "real0,real1",
            "LOCALAPPDATA": self.path_arg(os.path.join(work, "appdata")),
        })
        self.env.pop("QUILLFEN_WG_REGION", None)

    def path_arg(self, path):
        if not self.runner:
            return path
        return "Z:" + os.path.abspath(path).replace("/", "\\")

    def run(self, source, lesta, output):
        args = [*self.runner, self.program]
        if lesta:
            args.append("--lesta")
        args += [self.path_arg(source), self.path_arg(output)]
        done = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=120)
        if self.runner and done.returncode != 0 and not done.stderr:
            # Seen once under Wine while many Wine tests ran at once: status 1 and not
            # a word, not even the program's own failure line. quillfen-export always
            # says why it fails, so this is Wine's; one more try tells them apart.
            print(f"     retried: the runner gave status {done.returncode} and no output")
            done = subprocess.run(args, env=self.env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=120)
        return done.returncode, done.stderr.decode("utf-8", "replace")


def check_recording(exporter, path, work):
    """Lines describing what disagrees; empty when the recording passes."""
    name = os.path.basename(path)
    with zipfile.ZipFile(path) as archive:
        meta = json.loads(archive.read("meta.json"))
        stream = archive.read("data.wotreplay")
        record = (read_battle_results(archive.read("battle_results.dat"))
                  if "battle_results.dat" in archive.namelist() else None)
    version = meta["version"]
    problems = []
    if record is None and version.startswith("4."):
        record, found = read_recording_roster(stream, meta)
        problems += [f"recording: {line}" for line in found]
    author_id = int(meta["dbid"])
    lesta = "_lesta_" in name
    folder = os.path.join(work, name)
    os.makedirs(folder)
    bare = os.path.join(folder, "data.wotreplay")
    with open(bare, "wb") as f:
        f.write(stream)

    for route, source in (("archive", path), ("stream", bare)):
        output = os.path.join(folder, route + ".json")
        status, stderr = exporter.run(source, lesta, output)
        if status != 0:
            problems.append(f"{route}: exit {status}: {stderr.strip()}")
            continue
        with open(output, encoding="utf-8") as f:
            players = json.load(f)
        found = (compare(players, record, author_id) if record
                 else author_problems(players, author_id)
                 + ([] if players else ["no players"]))
        problems += [f"{route}: {line}" for line in found]
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--export", required=True)
    parser.add_argument("--runner", nargs="*", default=[])
    parser.add_argument("--recordings", required=True)
    args = parser.parse_args()

    if not os.path.isdir(args.recordings):
        print(f"SKIPPED: {args.recordings} is missing, so no real recording was checked")
        return SKIPPED
    recordings = sorted(os.path.join(args.recordings, n) for n in os.listdir(args.recordings)
                        if n.endswith(".wotbreplay"))
    if not recordings:
        print(f"SKIPPED: {args.recordings} holds no recording")
        return SKIPPED

    failed = 0
    with tempfile.TemporaryDirectory(prefix="real_recordings_") as work:
        exporter = Exporter(args.export, args.runner, work)
        for path in recordings:
            problems = check_recording(exporter, path, work)
            print(("FAIL " if problems else "ok   ") + os.path.basename(path))
            for line in problems:
                print("     " + line)
            failed += bool(problems)
    print(f"{len(recordings) - failed} of {len(recordings)} recordings agree with the game's record"
          f" ({2 * len(recordings)} exports: each as the archive and as the bare stream)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
