#!/usr/bin/env python3
"""Checks the overlay screenshots that screenshot_test.sh took.

Each case left NAME.png (the whole screen), NAME.report.txt (work area and both
window rectangles, from the preview) and NAME.config.json. Text and icons are
checked by the exact palette colours of their pixels inside a window's rectangle.
"""
import json
import subprocess
import sys

RED = (255, 68, 68)
WHITE = (255, 255, 255)
GREEN = (102, 187, 106)
BLUE = (79, 195, 247)
PURPLE = (181, 107, 255)
STAFF = (102, 204, 255)
YELLOW = (255, 255, 0)
MESSAGE_GREY = (204, 204, 204)
MISSING_GREY = (187, 187, 187)
TANK_GREY = (221, 221, 221)
STREAMER_MARKER = (255, 152, 0)
STATISTICS_PLACEHOLDER = (118, 118, 118)
# The colour-blind scheme's bands, worst to best, white between them.
CB_ORANGE = (230, 159, 0)
CB_SKY = (85, 210, 240)
CB_BLUE = (0, 145, 255)
CB_PINK_PURPLE = (229, 121, 167)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


class Shot:
    def __init__(self, folder, name):
        self.name = name
        raw = subprocess.run(["convert", f"{folder}/{name}.png", "-depth", "8", "rgb:-"],
                             check=True, capture_output=True).stdout
        size = subprocess.run(["identify", "-format", "%w %h", f"{folder}/{name}.png"],
                              check=True, capture_output=True, text=True).stdout.split()
        self.width, self.height = int(size[0]), int(size[1])
        self.raw = raw
        self.windows = {}
        with open(f"{folder}/{name}.report.txt") as f:
            for line in f:
                parts = line.split()
                if parts[0] == "workarea":
                    self.area = tuple(int(v) for v in parts[1:5])
                else:
                    exists, x, y, w, h, visible = (int(v) for v in parts[1:7])
                    self.windows[parts[0]] = dict(exists=exists, x=x, y=y, w=w, h=h,
                                                  visible=visible)
        with open(f"{folder}/{name}.config.json", encoding="utf-8") as f:
            self.config = json.load(f)

    def pixels(self, window, colour, top=0, bottom=None):
        """Column positions (relative to the window) of pixels of `colour`."""
        win = self.windows[window]
        bottom = win["h"] if bottom is None else bottom
        found = []
        for y in range(win["y"] + top, min(win["y"] + bottom, self.height)):
            row = y * self.width * 3
            for x in range(win["x"], min(win["x"] + win["w"], self.width)):
                i = row + x * 3
                if (self.raw[i], self.raw[i + 1], self.raw[i + 2]) == colour:
                    found.append(x - win["x"])
        return found

    def has(self, window, colour, **band):
        return len(self.pixels(window, colour, **band)) >= 3


def expect_windows(shot, height=None, width=None):
    for name in ("allies", "enemies"):
        win = shot.windows[name]
        check(win["exists"] and win["visible"], f"{shot.name}: {name} window missing or hidden")
        if height is not None:
            check(win["h"] == height, f"{shot.name}: {name} height {win['h']}, expected {height}")
        if width is not None:
            check(win["w"] == width, f"{shot.name}: {name} width {win['w']}, expected {width}")


def scaled(n, factor):
    """The overlay's scaled length: n × factor rounded half away from zero."""
    return int(n * factor + 0.5)


def check_battle_table(shot, factor=1.0):
    """battle.json as both windows show it: every palette colour, the nick column
    outermost, the yellow nick in the fifth row of the allies."""
    allies, enemies = shot.windows["allies"], shot.windows["enemies"]
    for colour in (RED, WHITE, GREEN, BLUE, PURPLE, STAFF, YELLOW, TANK_GREY, MESSAGE_GREY,
                   MISSING_GREY):
        check(shot.has("allies", colour), f"{shot.name}: allies window lacks colour {colour}")
    # The nick column is outermost: left in the allies window, right in the enemies one.
    staff_allies = shot.pixels("allies", STAFF)
    staff_enemies = shot.pixels("enemies", STAFF)
    check(staff_allies and max(staff_allies) < allies["w"] * 0.4,
          f"{shot.name}: allies nick column is not on the left")
    check(staff_enemies and min(staff_enemies) > enemies["w"] * 0.6,
          f"{shot.name}: enemies nick column is not on the right")
    # Sorted like in game, the test tank (yellow nick) is the fifth row of the allies.
    check(shot.has("allies", YELLOW, **table_row(4, factor)),
          f"{shot.name}: yellow nick not in the fifth row")
    check_platoon_icons(shot, factor)


PLATOON_ONE = (79, 195, 247)  # the first platoon's shield; also a win-rate colour


def platoon_icon_rows(shot, window, factor=1.0):
    """Table rows with the first platoon's icon at the nick column's outer end:
    the left edge of the allies window, the right edge of the enemies one."""
    width = shot.windows[window]["w"]
    band = scaled(30, factor)
    rows = []
    for n in range(7):
        xs = shot.pixels(window, PLATOON_ONE, **table_row(n, factor))
        outer = [x for x in xs if (x < band if window == "allies" else x >= width - band)]
        if len(outer) >= 20:
            rows.append(n)
    return rows


def check_platoon_icons(shot, factor=1.0):
    """battle.json's platoons: the author and his mate head the allies; the
    enemies' pair are the first and third rows. Nobody else has an icon."""
    for window, expected in (("allies", [0, 1]), ("enemies", [0, 2])):
        rows = platoon_icon_rows(shot, window, factor)
        check(rows == expected,
              f"{shot.name}: platoon icons in {window} rows {rows}, expected {expected}")


def check_streamer_mode(shot, plain):
    """Streamer mode: the marker in both title rows at the inner end, nowhere else;
    the table keeps its rows, colours and order (the nicknames themselves are checked
    by the unit tests and by looking at the PNG)."""
    for name in ("allies", "enemies"):
        win = shot.windows[name]
        in_title = shot.pixels(name, STREAMER_MARKER, bottom=30)
        check(len(in_title) >= 3, f"{shot.name}: no streamer marker in the {name} title row")
        check(not shot.has(name, STREAMER_MARKER, top=30),
              f"{shot.name}: streamer marker colour below the {name} title row")
        inner = in_title and ((min(in_title) > win["w"] * 0.5) if name == "allies" else
                              (max(in_title) < win["w"] * 0.5))
        check(inner, f"{shot.name}: {name} marker is not at the inner end")
        check(win["h"] == plain.windows[name]["h"],
              f"{shot.name}: {name} has another number of rows than the battle case")
        check(not plain.has(name, STREAMER_MARKER), f"{plain.name}: marker without streamer mode")
    check_battle_table(shot)


def check_colour_blind(shot, plain):
    """battle.json in the colour-blind colours: every band of the scheme in both
    windows, no green and no purple of the standard scheme anywhere, red only as
    the tester's nickname; the same windows as in the standard colours."""
    for name in ("allies", "enemies"):
        for colour in (CB_ORANGE, CB_SKY, CB_BLUE, CB_PINK_PURPLE, WHITE):
            check(shot.has(name, colour), f"{shot.name}: {name} window lacks colour {colour}")
        for colour in (GREEN, PURPLE):
            check(not shot.has(name, colour),
                  f"{shot.name}: {name} window still shows standard colour {colour}")
        win, before = shot.windows[name], plain.windows[name]
        check((win["w"], win["h"]) == (before["w"], before["h"]),
              f"{shot.name}: {name} is {win['w']}x{win['h']}, the standard colours' "
              f"{before['w']}x{before['h']}")
    red = shot.pixels("allies", RED)
    check(red and max(red) < shot.windows["allies"]["w"] * 0.4,
          f"{shot.name}: red outside the nick column (the tester's mark)")
    check(not shot.has("enemies", RED), f"{shot.name}: red in the enemies window")
    check(shot.has("allies", YELLOW, **table_row(4)), f"{shot.name}: yellow nick not in the fifth row")
    check_platoon_icons(shot)


def table_row(n, factor=1.0):
    """Top and bottom of row n: the title, the header icons, then rows of 20."""
    top = scaled(30, factor) + scaled(4, factor) + scaled(18, factor) + scaled(20, factor) * n
    return dict(top=top, bottom=top + scaled(20, factor))


def main(folder):
    # Seven rows per team plus the averages row: 30 + 22 + 7 * 20 + 28 + 10.
    shot = Shot(folder, "battle")
    left, top, right, _ = shot.area
    expect_windows(shot, height=230)
    allies, enemies = shot.windows["allies"], shot.windows["enemies"]
    check((allies["x"], allies["y"]) == (left + 8, top + 60), f"battle: allies at {allies}")
    check(enemies["x"] + enemies["w"] == right - 8 and enemies["y"] == top + 60,
          f"battle: enemies at {enemies}, work area {shot.area}")
    check_battle_table(shot)

    shot = Shot(folder, "sort_by_win_rate")
    check(shot.config.get("sort_mode") == "3", f"sort: stored {shot.config.get('sort_mode')}")
    check(shot.has("allies", YELLOW, **table_row(0)),
          "sort by win rate: 70% is not the first row")

    shot = Shot(folder, "sort_by_battles")
    check(shot.has("allies", YELLOW, **table_row(0)),
          "sort by battles: 100000 is not the first row")

    # Smart display: all allies drive different tanks, so their nick column goes and
    # the tank takes the nick colours; two enemies share a tank, so theirs stays.
    shot = Shot(folder, "smart_mode")
    staff_allies = shot.pixels("allies", STAFF)
    staff_enemies = shot.pixels("enemies", STAFF)
    wins = shot.windows
    check(staff_allies and wins["allies"]["w"] < Shot(folder, "battle").windows["allies"]["w"],
          "smart_mode: allies nick column still shown")
    check(staff_enemies and min(staff_enemies) > wins["enemies"]["w"] * 0.6,
          "smart_mode: enemies nick column missing")

    plain = Shot(folder, "battle")
    for name in ("streamer_mode", "streamer_mode_ru", "streamer_mode_uk"):
        check_streamer_mode(Shot(folder, name), plain)

    # The "in this tank" column: both windows grow by it, keep their height, and the
    # enemies window mirrors it to its left edge (71.3% there is purple).
    shot = Shot(folder, "tank_stats")
    plain = Shot(folder, "battle").windows
    expect_windows(shot, height=230)
    for name in ("allies", "enemies"):
        check(shot.windows[name]["w"] > plain[name]["w"] + 60,
              f"tank_stats: {name} window not wider than without the column")
    check_battle_table(shot)
    purple_enemies = shot.pixels("enemies", PURPLE, top=table_row(0)["top"])
    check(purple_enemies and min(purple_enemies) < shot.windows["enemies"]["w"] * 0.2,
          "tank_stats: no tank win rate at the enemies window's left edge")

    # The longer Ukrainian header widens the pair of tank columns, never squeezes it.
    shot = Shot(folder, "tank_stats_uk")
    for name in ("allies", "enemies"):
        check(shot.windows[name]["w"] >= Shot(folder, "tank_stats").windows[name]["w"],
              f"tank_stats_uk: {name} window narrower than in English")

    shot = Shot(folder, "battle_scaled")
    expect_windows(shot, height=345)  # every length times 1.5

    shot = Shot(folder, "battle_placed")
    allies, enemies = shot.windows["allies"], shot.windows["enemies"]
    check((allies["x"], allies["y"]) == (100, 300), f"placed: allies at {allies}")
    check((enemies["x"] + enemies["w"], enemies["y"]) == (900, 400), f"placed: enemies at {enemies}")

    shot = Shot(folder, "no_columns")
    expect_windows(shot, width=320)

    # Without the nick column the tank takes the nick's colours.
    shot = Shot(folder, "tank_for_nick")
    check(shot.has("allies", YELLOW) and shot.has("allies", STAFF),
          "tank_for_nick: tank cells lack the nick colours")

    shot = Shot(folder, "status_text")
    expect_windows(shot, height=80)
    check(shot.has("allies", RED) and not shot.has("allies", GREEN),
          "status_text: red status expected instead of the table")

    shot = Shot(folder, "not_in_battle")
    expect_windows(shot, height=80)
    check(shot.has("allies", MESSAGE_GREY) and not shot.has("allies", RED),
          "not_in_battle: grey message expected")

    shot = Shot(folder, "fetch_failed")
    expect_windows(shot, height=80)
    check(shot.has("enemies", RED), "fetch_failed: red message expected")

    # The roster at once: the same rows in the same order, placeholders in the
    # statistics cells; after a failure its text there instead and no averages row.
    battle = Shot(folder, "battle")
    shot = Shot(folder, "roster_waiting")
    expect_windows(shot, height=230)
    # Anti-aliased edges elsewhere have a few pixels of the placeholders' grey; the
    # placeholders of seven rows and the averages have hundreds.
    for name in ("allies", "enemies"):
        check(len(shot.pixels(name, STATISTICS_PLACEHOLDER)) > 100,
              f"roster_waiting: {name} window lacks the placeholders")
        check(abs(shot.windows[name]["w"] - battle.windows[name]["w"]) <= 20,
              f"roster_waiting: {name} width {shot.windows[name]['w']}, the filled table's "
              f"{battle.windows[name]['w']}")
    check(shot.has("allies", YELLOW, **table_row(4)),
          "roster_waiting: yellow nick not in the fifth row")
    check_platoon_icons(shot)
    red = shot.pixels("allies", RED)  # a nick colour, never a number before statistics
    check(red and max(red) < shot.windows["allies"]["w"] * 0.4,
          "roster_waiting: red outside the nick column before any statistics")

    shot = Shot(folder, "roster_failed")
    expect_windows(shot, height=202)
    for name in ("allies", "enemies"):
        check(shot.has(name, RED, **table_row(0)), f"roster_failed: {name} lacks the red text")
        check(len(shot.pixels(name, STATISTICS_PLACEHOLDER)) < 20,
              f"roster_failed: {name} still shows placeholders")
    check(shot.has("allies", YELLOW, **table_row(4)),
          "roster_failed: yellow nick not in the fifth row")
    check_platoon_icons(shot)

    # The history's cells: a met-before column in both windows (wider), the session
    # line under the allies' averages alone (one row taller); Mate met mostly with
    # (green left of the tank column), EnemyTwo mostly against (red). In streamer mode
    # the cells name no day (narrower); switched off, the battle's own windows.
    plain = Shot(folder, "battle").windows
    shot = Shot(folder, "history_cells")
    check(shot.windows["allies"]["h"] == plain["allies"]["h"] + 20 and
          shot.windows["enemies"]["h"] == plain["enemies"]["h"],
          f"history_cells: heights {shot.windows} against {plain}")
    for name in ("allies", "enemies"):
        check(shot.windows[name]["w"] > plain[name]["w"],
              f"history_cells: {name} window not wider than without the cells")
    check(len(shot.pixels("enemies", RED)) > len(Shot(folder, "battle").pixels("enemies", RED)) + 20,
          "history_cells: no cell met mostly against")
    streamer = Shot(folder, "history_cells_streamer")
    streamer_plain = Shot(folder, "streamer_mode").windows
    for name in ("allies", "enemies"):
        grown = streamer.windows[name]["w"] - streamer_plain[name]["w"]
        check(0 < grown < shot.windows[name]["w"] - plain[name]["w"],
              f"history_cells_streamer: {name} cells keep a day or lost their column ({grown})")
    off = Shot(folder, "history_cells_off")
    for name in ("allies", "enemies"):
        check((off.windows[name]["w"], off.windows[name]["h"]) == (plain[name]["w"], plain[name]["h"]),
              f"history_cells_off: {name} differs from the battle case")

    # The colour-blind colours, stored and switched in the running overlay alike;
    # a failure and an error status in the scheme's orange instead of red.
    battle = Shot(folder, "battle")
    for name in ("colour_blind", "colour_blind_switched"):
        check_colour_blind(Shot(folder, name), battle)
    shot = Shot(folder, "colour_blind_failed")
    expect_windows(shot, height=202)
    for name in ("allies", "enemies"):
        check(shot.has(name, CB_ORANGE, **table_row(0)),
              f"colour_blind_failed: {name} lacks the orange failure text")
    check(not shot.has("enemies", RED), "colour_blind_failed: red failure text")
    shot = Shot(folder, "colour_blind_status")
    expect_windows(shot, height=80)
    check(shot.has("allies", CB_ORANGE) and not shot.has("allies", RED),
          "colour_blind_status: the error status is not in the scheme's orange")

    # The battle at four screen DPIs: every length is DPI / 96 times its 96 DPI
    # length, give or take 2 px per 100 (text widths do not grow exactly linearly).
    base = Shot(folder, "battle_dpi96")
    for name in ("allies", "enemies"):
        plain = Shot(folder, "battle").windows[name]
        check((base.windows[name]["w"], base.windows[name]["h"]) == (plain["w"], plain["h"]),
              f"battle_dpi96: {name} differs from the battle case")
    for dpi in (96, 120, 144, 192):
        shot = Shot(folder, f"battle_dpi{dpi}")
        factor = dpi / 96
        for name in ("allies", "enemies"):
            win, win96 = shot.windows[name], base.windows[name]
            for key in ("w", "h"):
                expected = win96[key] * factor
                check(abs(win[key] - expected) <= 2 * expected / 100,
                      f"battle_dpi{dpi}: {name} {key} {win[key]}, expected {expected:.1f}")
        check_battle_table(shot, factor)

    for failure in failures:
        print("FAIL:", failure)
    print(f"screenshots in {folder}: {'FAILED' if failures else 'all checks passed'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
