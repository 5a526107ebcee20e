"""The roster a 4.x recording states itself, for the archives without a game record.

Version 4 sends its arena updates under method 43 of type-8 packets: after the
entity id, the method id and 4 more bytes come the update's kind (1 is the vehicle
list) and a length-prefixed pickle. The vehicle list is a list of one tuple per
vehicle: vehicle id, tank descriptor (its first two bytes little-endian are the tank
id), nickname, team, alive flag, a flag, account id, clan tag, ... Kind 6 is a kill:
(victim's vehicle id, killer's vehicle id, reason).

Read with Python's own unpickler and no global allowed, apart from the export's
decoder, so that the two cannot agree by sharing a fault. What the recording says
is checked against itself and meta.json before it stands in for a record: the
author's account, nickname and tank, and every kill made across the two teams.
"""

import io
import pickle
import struct

from battle_results import BattleRecord, RecordError, RecordPlayer

ARENA_METHOD = 43
VEHICLE_LIST = 1
VEHICLE_KILLED = 6


class _NoGlobals(pickle.Unpickler):
    def find_class(self, module, name):
        raise RecordError(f"the pickle names {module}.{name}")


def _unpickle(data):
    return _NoGlobals(io.BytesIO(data), encoding="bytes").load()


def _arena_updates(stream):
    """(kind, pickle bytes) of every method-43 packet."""
    n1 = stream[12]
    n2 = stream[13 + n1]
    header = 14 + n1 + n2
    if struct.unpack_from("<I", stream, 8)[0] != 2 + n1 + n2:
        header += 1
    pos = header
    while pos + 12 <= len(stream):
        length, kind = struct.unpack_from("<II", stream, pos)
        payload = stream[pos + 12:pos + 12 + length]
        pos += 12 + length
        if kind != 8 or len(payload) < 14 or struct.unpack_from("<I", payload, 4)[0] != ARENA_METHOD:
            continue
        size, at = payload[13], 14
        if size == 0xFF:
            size, at = struct.unpack_from("<H", payload, 14)[0], 17
        yield payload[12], payload[at:at + size]


def read_recording_roster(stream, meta):
    """(BattleRecord from the vehicle list, problems found checking it)."""
    record = BattleRecord(arena_id=int(meta.get("arenaUniqueId", 0)))
    team_of_vehicle = {}
    kills = []
    for kind, data in _arena_updates(stream):
        if kind == VEHICLE_LIST:
            for entry in _unpickle(data):
                vehicle_id, descriptor, nickname, team, _alive, _flag, account_id = entry[:7]
                record.players[account_id] = RecordPlayer(
                    account_id=account_id, nickname=nickname.decode("utf-8"), team=team,
                    tank_id=struct.unpack_from("<H", descriptor)[0])
                team_of_vehicle[vehicle_id] = team
        elif kind == VEHICLE_KILLED:
            kills.append(_unpickle(data))

    problems = []
    author = record.players.get(int(meta["dbid"]))
    if author is None:
        problems.append(f"the vehicle list lacks the author {meta['dbid']}")
    else:
        if author.nickname != meta["playerName"]:
            problems.append(f"the author is {author.nickname!r}, meta.json says {meta['playerName']!r}")
        if author.tank_id != meta["vehicleCompDescriptor"]:
            problems.append(f"the author's tank is {author.tank_id}, meta.json says "
                            f"{meta['vehicleCompDescriptor']}")
    if sorted(set(p.team for p in record.players.values())) != [1, 2]:
        problems.append("the vehicle list does not hold two teams 1 and 2")
    for victim, killer, _reason in kills:
        if killer and team_of_vehicle.get(victim) == team_of_vehicle.get(killer):
            problems.append(f"vehicle {killer} killed {victim} of its own team")
    if not kills:
        problems.append("the recording holds no kill to check the teams by")
    return record, problems
