#!/usr/bin/env python3
"""The history page of the shared recordings, rendered by headless Chromium.

Indexes the recordings with the library's reader and writes the page (the probe
does both, as the main menu writes it), then has Chromium render it to a PNG and
dump its DOM. Checks that both charts are drawn (their bars' pixels inside each
chart's plot area) and that the table of the last battles has one row per battle
of the history's author. Exit 77 (skipped) when the recordings are missing.
"""
import argparse
import os
import re
import shutil
import sqlite3
import struct
import subprocess
import sys
import zlib

PLOT = (42, 42, 46)  # history_page::kPlotColour: only the charts' plot areas


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB/RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        fail(path + " is not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        fail("unexpected PNG form %r" % (header,))
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def chart_areas(rows):
    """Bounding boxes (top, bottom, left, right) of the runs of rows that hold the
    plot colour: one per chart, charts being stacked. A grid line covers a whole
    row of its chart, so runs a few rows apart are one chart."""
    areas = []
    for y, row in enumerate(rows):
        xs = [x for x, p in enumerate(row) if p == PLOT]
        if not xs:
            continue
        if areas and y - areas[-1][1] <= 4:
            area = areas[-1]
            area[1], area[2], area[3] = y, min(area[2], xs[0]), max(area[3], xs[-1])
        else:
            areas.append([y, y, xs[0], xs[-1]])
    return areas


def expected_rows(database):
    """The battles of the history's author (most battles, then the latest), at most 100."""
    with sqlite3.connect(database) as db:
        groups = db.execute(
            "SELECT count(*), max(started_at) FROM battle GROUP BY author_account_id").fetchall()
    if not groups:
        fail("the history holds no battle")
    return min(100, max(groups)[0])


def chromium(binary, profile, *args):
    command = [binary, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
               "--force-color-profile=srgb", "--user-data-dir=" + profile, *args]
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=90)
    if done.returncode != 0:
        fail("chromium exited %d: %s" % (done.returncode, done.stderr.decode(errors="replace")[-2000:]))
    return done.stdout.decode("utf-8")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--probe", required=True)
    parser.add_argument("--recordings", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--chromium", default=shutil.which("chromium") or "chromium")
    args = parser.parse_args()
    if not os.path.isdir(args.recordings):
        print("SKIP: %s is missing" % args.recordings)
        return 77
    os.makedirs(args.out, exist_ok=True)
    probe = subprocess.run([args.probe, args.recordings, args.out], stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=120)
    if probe.returncode != 0:
        fail("the probe: " + probe.stderr.decode(errors="replace"))
    page = os.path.join(args.out, "history.html")
    url = "file://" + os.path.abspath(page)
    profile = os.path.join(args.out, "chromium-profile")
    shutil.rmtree(profile, ignore_errors=True)

    dom = chromium(args.chromium, profile, "--dump-dom", url)
    rows = len(re.findall(r'<tr class="battle">', dom))
    expected = expected_rows(os.path.join(args.out, "history.sqlite3"))
    print("table rows: %d, the author's battles: %d" % (rows, expected))
    if rows != expected:
        fail("the table has %d rows for %d battles" % (rows, expected))
    if len(re.findall(r"<svg\b", dom)) != 2:
        fail("the page does not hold two charts")

    with open(page, encoding="utf-8") as f:
        html = f.read()
    bar_colours = {tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))
                   for h in re.findall(r'class="bar"[^>]*fill="#([0-9a-f]{6})"', html)}
    if not bar_colours:
        fail("the page draws no bar")

    png = os.path.join(args.out, "history.png")
    chromium(args.chromium, profile, "--window-size=1000,1800", "--screenshot=" + png, url)
    _, _, pixels = read_png(png)
    areas = chart_areas(pixels)
    if len(areas) != 2:
        fail("expected two chart areas in the rendering, found %d" % len(areas))
    for name, (top, bottom, left, right) in zip(("win rate", "damage"), areas):
        drawn = sum(1 for y in range(top, bottom + 1) for x in range(left, right + 1)
                    if pixels[y][x] in bar_colours)
        size = (bottom - top + 1) * (right - left + 1)
        print("%s chart: %dx%d at (%d, %d), %d bar pixels" % (name, right - left + 1, bottom - top + 1,
                                                              left, top, drawn))
        # The areas are 656 x 180 at 100 % zoom; a day's bar of a tenth of the scale is
        # well above this.
        if size < 50000 or drawn < 1000:
            fail("the %s chart is not drawn" % name)
    print("PASS: %s" % png)
    return 0


if __name__ == "__main__":
    sys.exit(main())
