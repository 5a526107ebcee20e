#!/usr/bin/env python3
"""Writes the pickled BasePlayerCreate arguments that the decoder's tests read.

Run from anywhere: python3 make_pickles.py. Uses CPython's own pickle module for
protocols 0 to 5 (dict and tuple forms, a class instance as the tenth member, bytes
keys), plus hand-written Python 2 style pickles (STRING, SHORT_BINSTRING keys), which
CPython 3 can read but no longer writes. Every file is checked by loading it back.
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
def py2_binary(value):
    """Protocol 2 as Python 2 wrote it: byte strings as SHORT_BINSTRING/BINSTRING."""
    out = bytearray(b"\x80\x02")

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
                raw = v.to_bytes((v.bit_length() + 8) // 8, "little", signed=True)
                out.extend(b"\x8a" + bytes([len(raw)]) + raw)
        elif isinstance(v, float):
            out.extend(b"G" + struct.pack(">d", v))
        elif isinstance(v, bytes):
            if len(v) < 256:
                out.extend(b"U" + bytes([len(v)]) + v)
            else:
                out.extend(b"T" + struct.pack("<i", len(v)) + v)
        elif isinstance(v, list):
            out.extend(b"](")
            for x in v:
                emit(x)
            out.extend(b"e")
        elif isinstance(v, dict):
            out.extend(b"}(")
            for k, x in v.items():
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


if __name__ == "__main__":
    main()
