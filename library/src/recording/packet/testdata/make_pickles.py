#!/usr/bin/env python3
"""Writes the pickled BasePlayerCreate arguments that the decoder's tests read.

Run from anywhere: python3 make_pickles.py. Uses CPython's own pickle module for
protocols 0 to 5 (dict and tuple forms, a class instance as the tenth member, bytes
keys), plus Python 2 style pickles written opcode by opcode (STRING, SHORT_BINSTRING
keys), which CPython 3 can read but no longer writes, among them the shapes the game
writes (args_game_*: battle categories as pairs, floats, members missing or added).
Every file is checked by loading it back with CPython.
"""
import os
import pickle
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

CATEGORIES = {1001: 0, 1002: 1, 1003: 0, 5000000000: 1, 2147483648: 0}
ACCOUNTS = [1001, 1002, 1003, 5000000000, 2147483648]


class TurboBattlesStatistics:
    def __init__(self):
        self.turboBattleChance = 0.25
        self.turboLeaveChance = 0.5
        self.possibleTurboBattlesNotForSkip = 3
        self.possibleTurboBattlesForSkip = 1
        self.turboBattlesForSkip = 0
        self.turboBattlesNotForSkip = 2
        self.abSkip = False
        self.beta = 1.5
        self.premiumVehDiff = -2
        self.htDiff = 7
        self.alpha = 0.125


def members():
    return [
        ("playersBattleCategoriesIds", dict(CATEGORIES)),
        ("battleLevel", 8),
        ("battleCategoryId", 1),
        ("mouseEnabled", True),
        ("mmType", 0),
        ("camouflageSlot", 2),
        ("avgMmr", [1500.5, 1620.0]),
        ("playerWaitTimes", {1001: 12.5, 1002: 3.0}),
        ("accountDatabaseIds", list(ACCOUNTS)),
        ("turboBattlesStats", TurboBattlesStatistics()),
    ]


def write(name, data, expect_bytes_keys=False):
    loaded = pickle.loads(data, encoding="bytes") if expect_bytes_keys else pickle.loads(data)
    if isinstance(loaded, dict):
        key = b"accountDatabaseIds" if expect_bytes_keys else "accountDatabaseIds"
        assert loaded[key] == ACCOUNTS, name
    else:
        assert list(loaded[8]) == ACCOUNTS, name
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


# --- Python 2 style, written opcode by opcode -------------------------------------
class Pair(tuple):
    """A 2-tuple, written as Python 2 writes a tuple of two in protocol 2."""


def py2_binary(value):
    """Protocol 2 as the game's Python 2 server writes it (pickle.py and cPickle
    agree): byte strings as SHORT_BINSTRING/BINSTRING, every string, list, dict and
    tuple memoised with BINPUT, containers filled with SETITEMS/APPENDS (SETITEM and
    APPEND for a single item), 2-tuples as TUPLE2, floats as BINFLOAT, and integers
    beyond 32 bits as INT text, as a 64-bit Python 2 writes its plain int."""
    out = bytearray(b"\x80\x02")
    memo = [0]

    def put():
        out.extend(b"q" + bytes([memo[0]]) if memo[0] < 256 else b"r" + struct.pack("<I", memo[0]))
        memo[0] += 1

    def emit(v):
        if v is None:
            out.extend(b"N")
        elif v is True or v is False:
            out.extend(b"\x88" if v else b"\x89")
        elif isinstance(v, int):
            if 0 <= v < 256:
                out.extend(b"K" + bytes([v]))
            elif 0 <= v < 65536:
                out.extend(b"M" + struct.pack("<H", v))
            elif -2**31 <= v < 2**31:
                out.extend(b"J" + struct.pack("<i", v))
            else:
                out.extend(b"I%d\n" % v)
        elif isinstance(v, float):
            out.extend(b"G" + struct.pack(">d", v))
        elif isinstance(v, bytes):
            if len(v) < 256:
                out.extend(b"U" + bytes([len(v)]) + v)
            else:
                out.extend(b"T" + struct.pack("<i", len(v)) + v)
            put()
        elif isinstance(v, tuple) and len(v) == 2:
            emit(v[0])
            emit(v[1])
            out.extend(b"\x86")
            put()
        elif isinstance(v, list):
            out.extend(b"]")
            put()
            if len(v) == 1:
                emit(v[0])
                out.extend(b"a")
            elif v:
                out.extend(b"(")
                for x in v:
                    emit(x)
                out.extend(b"e")
        elif isinstance(v, dict):
            out.extend(b"}")
            put()
            items = list(v.items())
            if len(items) == 1:
                emit(items[0][0])
                emit(items[0][1])
                out.extend(b"s")
            elif items:
                out.extend(b"(")
                for k, x in items:
                    emit(k)
                    emit(x)
                out.extend(b"u")
        else:
            raise TypeError(v)

    emit(value)
    out.extend(b".")
    return bytes(out)


def py2_text(value):
    """Protocol 0 as Python 2 wrote it: STRING, INT, LONG, FLOAT and memo PUTs."""
    out = []
    memo = [0]

    def put():
        out.append("p%d\n" % memo[0])
        memo[0] += 1

    def emit(v):
        if v is None:
            out.append("N")
        elif v is True or v is False:
            out.append("I01\n" if v else "I00\n")
        elif isinstance(v, int):
            out.append(("I%d\n" if -2**31 <= v < 2**31 else "L%dL\n") % v)
        elif isinstance(v, float):
            out.append("F%r\n" % v)
        elif isinstance(v, bytes):
            out.append("S%s\n" % repr(v)[1:])
            put()
        elif isinstance(v, list):
            out.append("(l")
            put()
            for x in v:
                emit(x)
                out.append("a")
        elif isinstance(v, dict):
            out.append("(d")
            put()
            for k, x in v.items():
                emit(k)
                emit(x)
                out.append("s")
        else:
            raise TypeError(v)

    emit(value)
    out.append(".")
    return "".join(out).encode("latin-1")


# --- What the game writes --------------------------------------------------------
# Battle categories are pairs in these battles; their first elements seen so far are
# 0, 8, 10 and 13. The accounts are those of the export's golden battle
# (tools/quillfen-export/quillfen_export_test.cpp), so the same recording can carry
# either form of the arguments.
GAME_ACCOUNTS = [2003, 2002, 2001, 1003, 1002, 1001]
GAME_CATEGORIES = {1001: Pair((13, 544600225)), 1002: Pair((0, 0)), 1003: Pair((8, 2)),
                   2001: Pair((10, 544600226)), 2002: 1, 2003: Pair((13, 3000000000))}


def game_battle_members(with_accounts=True):
    members = [
        (b"playersBattleCategoriesIds", dict(GAME_CATEGORIES)),
        (b"battleLevel", 8),
        (b"battleCategoryId", 13),
        (b"mouseEnabled", False),
        (b"mmType", 3),
        (b"camouflageSlot", 1),
        (b"avgMmr", [1523.25, 1498.75]),
        (b"playerWaitTimes", {1001: 14.5, 1002: 3.25, 2001: 120.0}),
        (b"accountDatabaseIds", list(GAME_ACCOUNTS)),
        (b"turboBattlesStats", {b"turboBattleChance": 0.05, b"turboLeaveChance": 0.0,
                                b"possibleTurboBattlesNotForSkip": 2,
                                b"possibleTurboBattlesForSkip": 0,
                                b"turboBattlesForSkip": 0, b"turboBattlesNotForSkip": 1,
                                b"abSkip": False, b"beta": 0.75, b"premiumVehDiff": 1,
                                b"htDiff": -1, b"alpha": 1.5}),
    ]
    return [m for m in members if with_accounts or m[0] != b"accountDatabaseIds"]


def game_training_members():
    """A training room: one player, eight members, two of them new."""
    return [
        (b"playersBattleCategoriesIds", {7001: 0}),
        (b"battleLevel", 0),
        (b"battleCategoryId", 0),
        (b"mouseEnabled", True),
        (b"camouflageSlot", 0),
        (b"accountDatabaseIds", [7001]),
        (b"allyDamageEnabled", False),
        (b"switchBattleTeams", True),
    ]


def write_game(name, members):
    data = py2_binary(dict(members))
    loaded = pickle.loads(data, encoding="bytes")
    assert loaded == {k: (tuple(v) if isinstance(v, Pair) else v) for k, v in members}, name
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    for protocol in range(6):
        write("args_dict_p%d.pickle" % protocol, pickle.dumps(dict(members()), protocol=protocol))
        write("args_tuple_p%d.pickle" % protocol,
              pickle.dumps(tuple(v for _, v in members()), protocol=protocol))
    for protocol in (2, 3):
        bytes_keys = {k.encode(): v for k, v in members()}
        write("args_dict_bytes_keys_p%d.pickle" % protocol,
              pickle.dumps(bytes_keys, protocol=protocol), expect_bytes_keys=True)
    # What the game's own Python 2 server writes: byte-string keys, no class instance.
    py2 = {k.encode(): v for k, v in members()[:9]}
    py2[b"turboBattlesStats"] = None
    py2[b"escaped \\ 'quoted'\n\x01\xff"] = b"\x00\x7f\x80"
    write("args_py2_binary.pickle", py2_binary(py2), expect_bytes_keys=True)
    write("args_py2_text.pickle", py2_text(py2), expect_bytes_keys=True)
    write_game("args_game_battle.pickle", game_battle_members())
    write_game("args_game_no_accounts.pickle", game_battle_members(with_accounts=False))
    write_game("args_game_training.pickle", game_training_members())


if __name__ == "__main__":
    main()
