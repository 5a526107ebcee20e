"""The finished replay archive that the game leaves in the replays folder when a
battle ends: data.wotreplay (the recording), meta.json and battle_results.dat, the
game's own end-of-battle record, a pickle of (arena id, protobuf message) in the
layout the game writes:
  2 start (Unix seconds), 3 winning team (absent in a draw), 4 how it ended
  (1 a team destroyed), 9 arena bonus type, 181/183 the author's experience and
  credits;
  201 per player: 1 account id, 2 {1 nickname, 2 prebattle id, 3 team, 5 clan tag};
  301 per vehicle: 1 vehicle id, 2 {1 health left (-3 once destroyed), 2 credits,
  3 experience, 8 damage dealt, 11 damage received, 18 kills, 25 the destroyer's
  vehicle id, 101 account id, 102 team, 103 tank id};
  302 the author's targets: 1 {1 vehicle id, 2 {2 -1 unless he destroyed it,
  3 hits, 7 damage}}.
The simulated battle: team 1 wins by destroying team 2; each vehicle of team 1 in
turn destroys the next enemy, dealing it all its damage."""

import io
import json
import os
import struct
import time
import zipfile

import recording
from recording import pb_field

HEALTH = 1000
DESTROYED = (1 << 64) - 3   # -3 as a varint, what the game leaves a destroyed vehicle
NOT_DESTROYED_BY_AUTHOR = (1 << 64) - 1


def vehicle_id(player):
    return player.account_id % 100000 + 1   # the recording's vehicle id


def outcome(battle):
    """{account id: (destroyed by vehicle id or None, kills, damage dealt, damage received)}."""
    winners = [p for p in battle.players if p.team == 1]
    losers = [p for p in battle.players if p.team == 2]
    result = {p.account_id: [None, 0, 0, 0] for p in battle.players}
    for i, victim in enumerate(losers):
        if not winners:
            break
        killer = winners[i % len(winners)]
        result[victim.account_id][0] = vehicle_id(killer)
        result[victim.account_id][3] = HEALTH
        result[killer.account_id][1] += 1
        result[killer.account_id][2] += HEALTH
    return result


def battle_results(battle, author_account):
    out = outcome(battle)
    msg = pb_field(2, 0, battle.started_at)
    msg += pb_field(3, 0, 1) + pb_field(4, 0, 1) + pb_field(9, 0, battle.bonus_type)
    xp, credits = 1000, 40000
    msg += pb_field(181, 0, xp) + pb_field(183, 0, credits)
    for p in battle.players:
        info = pb_field(1, 2, p.nickname.encode("utf-8"))
        if p.prebattle_id:
            info += pb_field(2, 0, p.prebattle_id)
        info += pb_field(3, 0, p.team)
        if p.clan:
            info += pb_field(5, 2, p.clan.encode("utf-8"))
        msg += pb_field(201, 2, pb_field(1, 0, p.account_id) + pb_field(2, 2, info))
    for p in battle.players:
        destroyer, kills, dealt, received = out[p.account_id]
        info = pb_field(1, 0, DESTROYED if destroyer else HEALTH)
        if p.account_id == author_account:
            info += pb_field(2, 0, credits) + pb_field(3, 0, xp)
        if dealt:
            info += pb_field(8, 0, dealt)
        if received:
            info += pb_field(11, 0, received)
        if kills:
            info += pb_field(18, 0, kills)
        if destroyer:
            info += pb_field(25, 0, destroyer)
        info += pb_field(101, 0, p.account_id) + pb_field(102, 0, p.team) + pb_field(103, 0, p.tank_id)
        msg += pb_field(301, 2, pb_field(1, 0, vehicle_id(p)) + pb_field(2, 2, info))
    author = next((p for p in battle.players if p.account_id == author_account), None)
    if author:
        targets = b""
        for p in battle.players:
            if out[p.account_id][0] == vehicle_id(author):
                dealings = pb_field(3, 0, 3) + pb_field(7, 0, HEALTH)
                targets += pb_field(1, 2, pb_field(1, 0, vehicle_id(p)) + pb_field(2, 2, dealings))
        msg += pb_field(302, 2, targets)
    # The game's pickle: PROTO 2, the id as LONG1, the message as BINSTRING, TUPLE2.
    arena = battle.arena_id.to_bytes(8, "little")
    return (b"\x80\x02\x8a\x08" + arena + b"T" + struct.pack("<I", len(msg)) + msg
            + b"\x86q\x01.")


def meta_json(battle, author):
    return json.dumps({
        "version": "11.17.0", "title": "", "dbid": str(author.account_id),
        "playerName": author.nickname, "battleStartTime": str(battle.started_at + 4),
        "playerVehicleName": "sim_tank", "mapName": battle.map_name,
        "arenaUniqueId": str(battle.arena_id), "battleDuration": 250.5,
        "vehicleCompDescriptor": author.tank_id, "camouflageId": -1, "mapId": 1,
        "arenaBonusType": battle.bonus_type}, separators=(",", ":")).encode("utf-8")


class _Unseekable(io.RawIOBase):
    """Makes zipfile write data descriptors, as the game's own archives have."""

    def __init__(self):
        self.buffer = bytearray()

    def writable(self):
        return True

    def write(self, data):
        self.buffer += data
        return len(data)


def archive(battle, stream):
    """The archive's bytes. The author is the player whose nickname the battle names."""
    author = next((p for p in battle.players if p.nickname.lower() == battle.author.lower()),
                  battle.players[0])
    out = _Unseekable()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("battle_results.dat", battle_results(battle, author.account_id))
        z.writestr("data.wotreplay", stream)
        z.writestr("meta.json", meta_json(battle, author))
    return bytes(out.buffer)


def file_name(battle):
    """A saved replay's name: the start, the author and the map."""
    stamp = time.strftime("%Y%m%d_%H%M", time.gmtime(battle.started_at))
    return f"{stamp}_{battle.author}_{battle.map_name}.wotbreplay"


def leave_archive(replays_dir, battle, stream):
    """Writes the archive into the replays folder (a second one of the same name gets
    a number) and returns its path."""
    base = file_name(battle)
    path = os.path.join(replays_dir, base)
    n = 1
    while os.path.exists(path):
        n += 1
        path = os.path.join(replays_dir, base.replace(".wotbreplay", f"_{n}.wotbreplay"))
    with open(path, "wb") as f:
        f.write(archive(battle, stream))
    return path
