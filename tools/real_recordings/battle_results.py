"""The game's own end-of-battle record (battle_results.dat in a replay archive).

The record is a pickle of the pair (arena id, protobuf bytes). Of the message this
reader takes:
  field 201, once per player: account id (1) and a nested message (2) holding the
             nickname (1), the prebattle id (2) and the team (3);
  field 301, once per vehicle: a nested message (2) holding the account id (101)
             and the tank id (103).

It is deliberately separate from the export's own decoders (pickle, protobuf), so
that a test comparing the two cannot agree by sharing a fault. The pickle is read
opcode by opcode and only the few opcodes such a pair uses are accepted: no global
is ever resolved or called.
"""

import struct
from dataclasses import dataclass, field


class RecordError(ValueError):
    pass


@dataclass
class RecordPlayer:
    account_id: int
    nickname: str = ""
    prebattle_id: int = 0
    team: int = 0
    tank_id: int | None = None


@dataclass
class BattleRecord:
    arena_id: int
    players: dict = field(default_factory=dict)  # account id -> RecordPlayer


def _unpickle_pair(data):
    """(arena id, bytes) from a protocol 2 pickle."""
    stack = []
    i = 0

    def take(n):
        nonlocal i
        if i + n > len(data):
            raise RecordError("pickle ends early")
        chunk = data[i:i + n]
        i += n
        return chunk

    while True:
        op = take(1)[0]
        if op == 0x80:  # PROTO
            take(1)
        elif op == 0x8A:  # LONG1
            n = take(1)[0]
            stack.append(int.from_bytes(take(n), "little", signed=True))
        elif op == 0x4A:  # BININT
            stack.append(struct.unpack("<i", take(4))[0])
        elif op == 0x4B:  # BININT1
            stack.append(take(1)[0])
        elif op == 0x4D:  # BININT2
            stack.append(struct.unpack("<H", take(2))[0])
        elif op in (0x54, 0x42):  # BINSTRING, BINBYTES
            stack.append(take(struct.unpack("<I", take(4))[0]))
        elif op in (0x55, 0x43):  # SHORT_BINSTRING, SHORT_BINBYTES
            stack.append(take(take(1)[0]))
        elif op == 0x86:  # TUPLE2
            if len(stack) < 2:
                raise RecordError("TUPLE2 on a short stack")
            b, a = stack.pop(), stack.pop()
            stack.append((a, b))
        elif op == 0x71:  # BINPUT
            take(1)
        elif op == 0x72:  # LONG_BINPUT
            take(4)
        elif op == 0x94:  # MEMOIZE
            pass
        elif op == 0x2E:  # STOP
            break
        else:
            raise RecordError(f"pickle opcode 0x{op:02x} is not expected in a record")
    if len(stack) != 1 or not isinstance(stack[0], tuple):
        raise RecordError("the record is not a pair")
    arena_id, message = stack[0]
    if not isinstance(arena_id, int) or not isinstance(message, bytes):
        raise RecordError("the record is not (arena id, bytes)")
    return arena_id, message


def _varint(data, i):
    value = shift = 0
    while True:
        if i >= len(data) or shift > 63:
            raise RecordError("bad varint")
        byte = data[i]
        i += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if not byte & 0x80:
            return value, i


def proto_fields(data):
    """[(field number, value)] of one message; length-delimited values as bytes."""
    out = []
    i = 0
    while i < len(data):
        key, i = _varint(data, i)
        number, wire = key >> 3, key & 7
        if wire == 0:
            value, i = _varint(data, i)
        elif wire == 1:
            value, i = data[i:i + 8], i + 8
        elif wire == 2:
            n, i = _varint(data, i)
            value, i = data[i:i + n], i + n
        elif wire == 5:
            value, i = data[i:i + 4], i + 4
        else:
            raise RecordError(f"wire type {wire} in field {number}")
        if i > len(data):
            raise RecordError(f"field {number} runs past its message")
        out.append((number, value))
    return out


def read_battle_results(data):
    arena_id, message = _unpickle_pair(data)
    record = BattleRecord(arena_id)
    vehicles = []
    for number, value in proto_fields(message):
        if number == 201:
            player = RecordPlayer(0)
            for n, v in proto_fields(value):
                if n == 1:
                    player.account_id = v
                elif n == 2:
                    for m, w in proto_fields(v):
                        if m == 1:
                            player.nickname = w.decode("utf-8")
                        elif m == 2:
                            player.prebattle_id = w
                        elif m == 3:
                            player.team = w
            record.players[player.account_id] = player
        elif number == 301:
            for n, v in proto_fields(value):
                if n == 2:
                    info = dict(proto_fields(v))
                    if 101 in info and 103 in info:
                        vehicles.append((info[101], info[103]))
    for account_id, tank_id in vehicles:
        if account_id in record.players:
            record.players[account_id].tank_id = tank_id
    return record
