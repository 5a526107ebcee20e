#!/usr/bin/env python3
"""The release packer's byte-exact steps, so that two packings of one build are equal.

  release_files.py pe-normalise FILE...
      Pads each Windows program with zero bytes to a multiple of 8 and writes its PE
      checksum. osslsigncode pads and re-checksums a file the same way when it signs
      it, so `osslsigncode remove-signature` gives back exactly this file.
  release_files.py zip TARGET FOLDER EPOCH
      Packs FOLDER (its files, sorted by name, under FOLDER/) into TARGET with every
      entry dated EPOCH (UTC) and the same permissions whoever packs it.
"""
import array
import os
import stat
import struct
import sys
import time
import zipfile


def fail(message):
    print(f"release_files: {message}", file=sys.stderr)
    sys.exit(1)


def pe_checksum_offset(data, path):
    if len(data) < 0x40 or data[:2] != b"MZ":
        fail(f"{path} is not a Windows program (no MZ header)")
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    # signature (4) + file header (20) + the optional header's first 64 bytes
    if pe + 24 + 68 > len(data) or data[pe:pe + 4] != b"PE\0\0":
        fail(f"{path} has no PE header")
    return pe + 24 + 64


def pe_checksum(data, offset):
    """The image checksum as Windows computes it (ImageHlp CheckSumMappedFile):
    16-bit words added with end-around carry, the checksum field counted as zero,
    plus the file length."""
    body = bytearray(data)
    body[offset:offset + 4] = b"\0\0\0\0"
    if len(body) % 2:
        body.append(0)
    words = array.array("H", bytes(body))
    if sys.byteorder == "big":
        words.byteswap()
    total = sum(words)
    while total > 0xFFFF:
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(data)) & 0xFFFFFFFF


def pe_normalise(paths):
    for path in paths:
        with open(path, "rb") as f:
            data = bytearray(f.read())
        offset = pe_checksum_offset(data, path)
        data += b"\0" * (-len(data) % 8)
        struct.pack_into("<I", data, offset, pe_checksum(data, offset))
        with open(path, "wb") as f:
            f.write(data)


def pack_zip(target, folder, epoch):
    stamp = time.gmtime(max(int(epoch), 315532800))[:6]  # zip dates start in 1980
    with zipfile.ZipFile(target, "w") as archive:
        for name in sorted(os.listdir(folder)):
            path = os.path.join(folder, name)
            if not os.path.isfile(path):
                fail(f"{path} is not a plain file")
            info = zipfile.ZipInfo(folder + "/" + name, date_time=stamp)
            info.create_system = 3  # Unix, whatever machine packs it
            info.external_attr = (stat.S_IFREG | 0o644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as f:
                archive.writestr(info, f.read(), compresslevel=9)


def main(argv):
    if len(argv) >= 2 and argv[0] == "pe-normalise":
        pe_normalise(argv[1:])
    elif len(argv) == 4 and argv[0] == "zip":
        pack_zip(argv[1], argv[2], argv[3])
    else:
        fail("usage: release_files.py pe-normalise FILE... | zip TARGET FOLDER EPOCH")


if __name__ == "__main__":
    main(sys.argv[1:])
