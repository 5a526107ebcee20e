#!/usr/bin/env python3
"""Writes a sample battle recording for the demonstration: a bare stream
(data.wotreplay) and the same stream inside a replay archive (sample.wotreplay).

usage: make_sample.py OUT_DIR
"""
import os
import pickle
import struct
import sys
import zipfile

AUTHOR = "Quill_Author"
# (account id, nickname, team, tank id, clan tag or None)
PLAYERS = [
    (520000101, "Quill_Author", 1, 0x0321, "QUIL"),
    (520000102, "Ally_Bravo", 1, 0x1A51, None),
    (520000103, "Ally_Charlie", 1, 0x2201, "QUIL"),
    (520000104, "Ally_Delta", 1, 0x0C41, None),
    (520000105, "Ally_Echo", 1, 0x3E11, "FEN"),
    (520000106, "Ally_Foxtrot", 1, 0x0911, None),
    (520000107, "Ally_Golf", 1, 0x4C01, None),
    (530000201, "Enemy_Hotel", 2, 0x0321, "RED"),
    (530000202, "Enemy_India", 2, 0x1A51, None),
    (530000203, "Enemy_Juliett", 2, 0x2201, "RED"),
    (530000204, "Enemy_Kilo", 2, 0x0C41, None),
    (530000205, "Enemy_Lima", 2, 0x3E11, None),
    (530000206, "Enemy_Mike", 2, 0x0911, "BLU"),
    (530000207, "Враг_Ноябрь", 2, 0x4C01, None),
]


def varint(v):
    out = bytearray()
    while v >= 0x80:
        out.append((v & 0x7F) | 0x80)
        v >>= 7
    out.append(v)
    return bytes(out)


def field(number, value):
    if isinstance(value, int):
        return varint(number << 3) + varint(value)
    return varint(number << 3 | 2) + varint(len(value)) + value


def length_prefix(n):
    return bytes([n]) if n < 0xFF else b"\xff" + struct.pack("<H", n) + b"\x00"


def packet(ptype, payload):
    return struct.pack("<III", len(payload), ptype, 0) + payload


def roster():
    players = b""
    for account, nick, team, tank, clan in PLAYERS:
        p = field(2, struct.pack("<H", tank) + b"\x00\x10\x20\x30") + field(3, nick.encode())
        p += field(4, team) + field(7, account)
        if clan:
            p += field(8, clan.encode())
        players += field(1, p)
    message = field(1, players)
    payload = struct.pack("<III", 1, 54, 0) + varint(0)
    return payload + length_prefix(len(message)) + message


def base_player_create():
    args = {
        "playersBattleCategoriesIds": {p[0]: 0 if p[2] == 1 else 1 for p in PLAYERS},
        "battleLevel": 8, "battleCategoryId": 1, "mouseEnabled": False, "mmType": 0,
        "camouflageSlot": 0, "avgMmr": None, "playerWaitTimes": None,
        "accountDatabaseIds": [p[0] for p in PLAYERS], "turboBattlesStats": None,
    }
    pick = pickle.dumps(args, protocol=2)
    nick = AUTHOR.encode()
    return b"\x00" * 10 + bytes([len(nick)]) + nick + b"\x00" * 12 + length_prefix(len(pick)) + pick


def recording():
    header_text = b'{"clientVersion":"sample"}'
    out = struct.pack("<I", 0x12345678) + b"\x00" * 8 + b"\x00"
    out += bytes([len(header_text)]) + header_text + b"\x00"
    out += packet(31, b"\x01\x02\x03\x04")
    out += packet(0, base_player_create())
    out += packet(8, struct.pack("<II", 1, 12) + b"\x00" * 8)
    out += packet(8, roster())
    return out


def main():
    out_dir = sys.argv[1]
    os.makedirs(out_dir, exist_ok=True)
    data = recording()
    with open(os.path.join(out_dir, "data.wotreplay"), "wb") as f:
        f.write(data)
    with zipfile.ZipFile(os.path.join(out_dir, "sample.wotreplay"), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("meta.json", '{"sample": true}')
        z.writestr("data.wotreplay", data)


if __name__ == "__main__":
    main()
