#!/usr/bin/env python3
"""Seeds for the fuzz corpora, cut down from recordings the game wrote.

usage: make_fuzz_seeds.py RECORDINGS_DIR CORPUS_DIR

From each chosen recording it takes the beginning of the stream, up to and with its
first roster packet (stream targets), that beginning packed as an archive the way
the game packs one (archive target), the login packet's pickled arguments (pickle
target) and the roster packet's payload (UpdateArena target). Of the 4.x recording
also a beginning of a few hundred bytes, its vehicle list cut to two players, and
that cut pickle (pickle target). From each chosen end-of-battle record it takes the
record cut down to a few players and the author's first targets (battle_results
target) and the archive's meta.json (replay_meta target). Files are named by their
SHA-1, as libFuzzer names what it adds.
"""

import hashlib
import io
import os
import pickletools
import struct
import sys
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from battle_results import _varint  # noqa: E402

# The game versions and shapes worth seeding: the short header and method 46 of
# 6.8, the pickled roster of 4.10, a clan training room with members who do not
# play (11.17), account ids above 2^31 (11.18, Chinese server), a 9.4 battle.
CHOSEN = {
    "4.10.0_wg_random_erlenberg_no_results.wotbreplay": 43,
    "6.8.0_wg_random_lumber.wotbreplay": 46,
    "9.4.0_wg_random_canal.wotbreplay": 47,
    "11.17.0_wg_training_canal.wotbreplay": 48,
    "11.18.0_china_random_rift.wotbreplay": 48,
}

# Records worth seeding: 6.8 (no target list), 9.4, bonus type 27 (no destroyers
# named), a training room with a member who only watched (11.17), account ids above
# 2^31 (11.18).
CHOSEN_RECORDS = (
    "6.8.0_wg_random_lumber.wotbreplay",
    "9.4.0_wg_random_canal.wotbreplay",
    "10.1.0_wg_mode27_holland.wotbreplay",
    "11.17.0_wg_training_idle.wotbreplay",
    "11.18.0_china_random_rift.wotbreplay",
)
# Top-level fields of a record that the cut keeps whole (the others are dropped).
KEPT_RECORD_FIELDS = {1, 2, 3, 4, 5, 9, 181, 182, 183}


def packets(stream):
    start = 12 + struct.unpack_from("<I", stream, 8)[0]
    pos = start
    while pos + 12 <= len(stream):
        length, kind = struct.unpack_from("<II", stream, pos)
        yield pos, kind, stream[pos + 12:pos + 12 + length]
        pos += 12 + length


def largest_roster(stream, method):
    """(end offset, payload) of the packet of `method` with the longest payload
    among the first hundred: the roster."""
    best = None
    for index, (pos, kind, payload) in enumerate(packets(stream)):
        if index > 100:
            break
        if kind == 8 and len(payload) >= 8 and struct.unpack_from("<I", payload, 4)[0] == method:
            if best is None or len(payload) > len(best[1]):
                best = (pos + 12 + len(payload), payload)
    return best


def login_pickle(stream):
    for pos, kind, payload in packets(stream):
        if kind != 0:
            continue
        n = payload[10]
        at = 11 + n + 12
        size = payload[at]
        at += 1
        if size == 0xFF:
            size = payload[at] | payload[at + 1] << 8
            at += 3
        return payload[at:at + size]
    return None


class Unseekable(io.RawIOBase):
    """Makes zipfile write data descriptors, as the game's archives have."""

    def __init__(self):
        self.buffer = bytearray()

    def writable(self):
        return True

    def write(self, data):
        self.buffer += data
        return len(data)


def archive_of(meta, stream):
    out = Unseekable()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("data.wotreplay", stream)
        z.writestr("meta.json", meta)
    return bytes(out.buffer)


def varint(value):
    out = bytearray()
    while True:
        b = value & 0x7F
        value >>= 7
        out.append(b | 0x80 if value else b)
        if not value:
            return bytes(out)


def raw_fields(message):
    """[(field number, raw bytes of the whole field)] of one message."""
    out = []
    i = 0
    while i < len(message):
        start = i
        key, i = _varint(message, i)
        wire = key & 7
        if wire == 0:
            _, i = _varint(message, i)
        elif wire == 1:
            i += 8
        elif wire == 2:
            n, i = _varint(message, i)
            i += n
        elif wire == 5:
            i += 4
        else:
            raise ValueError(f"wire type {wire}")
        out.append((key >> 3, message[start:i]))
    return out


def cut_record(data):
    """The record with two members, two vehicles and the author's first three
    targets, in the pickle form the game writes: PROTO 2, LONG1 id, BINSTRING."""
    assert data[:3] == b"\x80\x02\x8a"
    id_len = data[3]
    arena = data[4:4 + id_len]
    at = 4 + id_len
    assert data[at] == 0x54  # BINSTRING
    size = struct.unpack_from("<I", data, at + 1)[0]
    message = data[at + 5:at + 5 + size]
    kept = bytearray()
    counts = {}
    for number, raw in raw_fields(message):
        counts[number] = counts.get(number, 0) + 1
        if number in KEPT_RECORD_FIELDS or (number in (201, 301) and counts[number] <= 2):
            kept += raw
        elif number == 302:
            _, at = _varint(raw, 0)
            _, at = _varint(raw, at)
            targets = b"".join(r for _, r in raw_fields(raw[at:])[:3])
            kept += varint(302 << 3 | 2) + varint(len(targets)) + targets
    return (b"\x80\x02\x8a" + bytes([id_len]) + arena + b"\x54" + struct.pack("<I", len(kept))
            + bytes(kept) + b"\x86q\x01.")


def save(corpus, target, data):
    folder = os.path.join(corpus, target)
    name = hashlib.sha1(data).hexdigest()
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)
    print(f"{target}/{name}  {len(data)} bytes")


def small_vehicle_list(stream, keep=2):
    """The beginning of a 4.x stream cut to a few hundred bytes: the header, the
    login packet and the vehicle list (method 43, kind 1) cut to its first `keep`
    tuples; and that cut pickle alone."""
    header_end = 12 + struct.unpack_from("<I", stream, 8)[0]
    kept = [stream[:header_end]]
    for pos, kind, payload in packets(stream):
        if kind == 8 and struct.unpack_from("<I", payload, 4)[0] == 43 and payload[12] == 1:
            size, at = payload[13], 14
            if size == 0xFF:
                size, at = struct.unpack_from("<H", payload, 14)[0], 17
            data = payload[at:at + size]
            ends = [at for op, _, at in pickletools.genops(data) if op.name == "TUPLE"]
            cut_at = ends[keep - 1] + 3  # the tuple, then BINPUT and its index
            pickled = data[:cut_at] + b"e."
            body = payload[12:13] + bytes([len(pickled)]) + pickled
            cut = payload[:8] + struct.pack("<I", len(body)) + body
            kept.append(struct.pack("<III", len(cut), 8, 0) + cut)
            return b"".join(kept), pickled
        kept.append(stream[pos:pos + 12 + len(payload)])
    return None


def main():
    recordings, corpus = sys.argv[1], sys.argv[2]
    for name, method in CHOSEN.items():
        with zipfile.ZipFile(os.path.join(recordings, name)) as z:
            stream = z.read("data.wotreplay")
            meta = z.read("meta.json")
        end, roster = largest_roster(stream, method)
        beginning = stream[:end]
        save(corpus, "stream_strict_fuzz", beginning)
        save(corpus, "stream_lenient_fuzz", beginning)
        save(corpus, "archive_fuzz", archive_of(meta, beginning))
        pickled = login_pickle(stream)
        if pickled:
            save(corpus, "pickle_fuzz", pickled)
        if method >= 47:
            save(corpus, "update_arena_fuzz", roster)
        if method == 43:
            save_small_vehicle_list(stream, corpus)
    for name in CHOSEN_RECORDS:
        with zipfile.ZipFile(os.path.join(recordings, name)) as z:
            save(corpus, "battle_results_fuzz", cut_record(z.read("battle_results.dat")))
            save(corpus, "replay_meta_fuzz", z.read("meta.json"))


def save_small_vehicle_list(stream, corpus):
    beginning, pickled = small_vehicle_list(stream)
    save(corpus, "stream_strict_fuzz", beginning)
    save(corpus, "stream_lenient_fuzz", beginning)
    save(corpus, "pickle_fuzz", pickled)


if __name__ == "__main__":
    main()
