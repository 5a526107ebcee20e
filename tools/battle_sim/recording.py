"""Battle recordings as the game writes them: the data stream of a battle that is
loading (header, the author's creation packet with its pickled arguments, an arena
update with both teams' roster) and the recording folder that holds it."""

import itertools
import os
import pickle
import struct
import time
from dataclasses import dataclass, field

_arena_ids = itertools.count(1)

MAGIC = 0x12345678
ARENA_UPDATE_METHOD = 47


@dataclass
class Player:
    account_id: int
    nickname: str
    team: int
    tank_id: int
    clan: str = ""
    prebattle_id: int = 0


@dataclass
class Battle:
    author: str
    players: list = field(default_factory=list)
    # What the finished archive says of it (finished_archive.py). Each battle made
    # gets an arena id of its own, as in the game.
    arena_id: int = field(default_factory=lambda: 15_000_000_000_000_000 + next(_arena_ids))
    started_at: int = field(default_factory=lambda: int(time.time()))
    map_name: str = "rift"
    bonus_type: int = 1

    def account_ids(self):
        return [p.account_id for p in self.players]


def varint(value):
    out = bytearray()
    while True:
        b = value & 0x7F
        value >>= 7
        if value:
            out.append(b | 0x80)
        else:
            out.append(b)
            return bytes(out)


def pb_field(number, wire_type, payload):
    key = varint(number << 3 | wire_type)
    if wire_type == 0:
        return key + varint(payload)
    return key + varint(len(payload)) + payload


def length_prefix(n):
    return bytes([n]) if n < 0xFF else b"\xff" + struct.pack("<H", n) + b"\x00"


def player_message(p):
    msg = pb_field(1, 0, p.account_id % 100000 + 1)              # vehicle id
    msg += pb_field(2, 2, struct.pack("<H", p.tank_id) + b"\x01\x00")
    msg += pb_field(3, 2, p.nickname.encode("utf-8"))
    msg += pb_field(4, 0, p.team)
    msg += pb_field(7, 0, p.account_id)
    if p.clan:
        msg += pb_field(8, 2, p.clan.encode("utf-8"))
    if p.prebattle_id:
        msg += pb_field(10, 0, p.prebattle_id)
    return msg


def packet(ptype, payload):
    return struct.pack("<III", len(payload), ptype, 0) + payload


def creation_packet(battle):
    categories = {p.account_id: (0 if p.team == 1 else 1) for p in battle.players}
    args = (categories, 8, 1, False, 0, 0, None, None, battle.account_ids(), None)
    blob = pickle.dumps(args, protocol=2)
    nick = battle.author.encode("utf-8")
    payload = b"\x00" * 10 + bytes([len(nick)]) + nick + struct.pack("<QI", 1, 0)
    return packet(0, payload + length_prefix(len(blob)) + blob)


def arena_packet(battle):
    players = b"".join(pb_field(1, 2, player_message(p)) for p in battle.players)
    update = pb_field(1, 2, players)
    payload = struct.pack("<III", 1, ARENA_UPDATE_METHOD, 0) + varint(0)
    return packet(8, payload + length_prefix(len(update)) + update)


def stream(battle):
    """The whole data stream of a battle that has loaded."""
    header_text = b'{"clientVersionFromExe":"sim"}'
    header = struct.pack("<I", MAGIC) + b"\x00" * 8 + bytes([3]) + b"sim"
    header += bytes([len(header_text)]) + header_text + b"\x00"
    other = packet(22, b"\x00" * 32)  # a packet the reader does not know
    return header + other + creation_packet(battle) + arena_packet(battle)


def folder_name(author):
    """The name the game gives a recording folder while the battle runs."""
    return f"recording___{author}__.wotbreplay"


def write_in_pieces(path, data, ends=(1, 7, 64), delay=0.2, on_eight_bytes=None,
                    on_complete=None):
    """Writes data as the game does while a battle loads: the file appears almost
    empty, grows by small appends, then gets the rest, each append flushed, with
    pauses between them. `ends` are the file sizes after the first appends. Calls
    on_eight_bytes with the wall-clock time at which the file first held 8 bytes,
    and on_complete with the time at which it held all of `data` (the roster is
    in the last piece)."""
    written = 0
    with open(path, "wb") as f:
        for end in [e for e in ends if e < len(data)] + [len(data)]:
            if end <= written:
                continue
            f.write(data[written:end])
            f.flush()
            os.fsync(f.fileno())
            if written < 8 <= end and on_eight_bytes:
                on_eight_bytes(time.time())
            written = end
            if written == len(data) and on_complete:
                on_complete(time.time())
            if written < len(data):
                time.sleep(delay)
