#!/usr/bin/env python3
"""End-to-end test: the real quillfen.exe under Wine, a simulated game around it.

usage: e2e.py BUILD_DIR OUT_DIR

Plays, in one program run: a first start through the menus on a machine where no
application id is configured (a wrong id refused, the right one accepted and stored,
tank data from the publisher's encyclopedia); a battle that the automatic flow
leaves alone until the first F1, fetched with F1
(console, log.txt, players file with the author mark, both overlay windows on the
screenshot); the battle's end (overlay cleared, players file deleted); a second
battle fetched without a key press; the opacity and size hotkeys; streamer mode
(its settings row, then F5 on and off in the running overlay); a battle with the
API down whose players seen in the first battle show their numbers from there,
dimmed and with their age, and the others the failure; a recording whose
copy fails; a battle with the "in this tank" column on (switched in the settings
menu first); a battle whose statistics are slow (the roster at once, with
placeholders, then the numbers in the same windows) and one whose statistics fail
after the roster (the failure's text in their place); each cause of a failed fetch
(id refused, request limit, API unreachable, API error) named on the console and in
red in the overlay. A second run, with streamer mode and the colour-blind colours
stored on, skips the id prompt and shows "No application id" the same way but in
the colour-blind orange, the streamer marker in both title rows from its first
battle. The console captures, the
screenshots and log.txt stay in OUT_DIR. Exit status 0 when every check passed.
"""

import contextlib
import json
import os
import re
import shutil
import sqlite3
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import recording  # noqa: E402
from sim import Simulator, SimError, check, log  # noqa: E402

FIRST = recording.Battle("Sim_Author", [
    recording.Player(5001, "Sim_Author", 1, 2561, clan="SIM"),
    recording.Player(5002, "Ally_Two", 1, 6929, prebattle_id=77),
    recording.Player(5003, "Ally_Three", 1, 1, prebattle_id=77),
    recording.Player(6001, "Enemy_One", 2, 2561),
    recording.Player(6002, "Enemy_Two", 2, 64001),
    recording.Player(6003, "Enemy_Three", 2, 6929),
])
SECOND = recording.Battle("SIM_AUTHOR", [
    recording.Player(7001, "Second_Ally", 1, 6929),
    recording.Player(5001, "Sim_Author", 1, 2561),
    recording.Player(5002, "Ally_Two", 1, 1),  # met in the first battle
    recording.Player(8001, "Second_Enemy", 2, 1),
    recording.Player(8002, "Third_Enemy", 2, 2561),
])


def author_marks(players):
    return [p.get("nickname") for p in players if p.get("is_author") is True]


def wait_players_file(sim, exclude=(), timeout=40):
    def fresh():
        files = [f for f in sim.players_files() if f not in exclude]
        return files[-1] if files else None
    return sim.wait_for(fresh, "a new players file", timeout)


def wait_overlay(sim, timeout=20):
    return sim.wait_for(lambda: len(sim.windows()) == 2 and sim.windows(), "both overlay windows",
                        timeout)


def overlay_painted(sim, name):
    """Screenshot; exactly two overlay windows, both showing more than a blank
    background."""
    shot = sim.screenshot(name)
    windows = sim.windows()
    check(len(windows) == 2, f"exactly two overlay windows in {name}.png ({windows})")
    for title, box in windows.items():
        colours = sim.region_colours(shot, box)
        check(colours > 4, f"{title} window has drawn content ({colours} colours) in {name}.png")
    return shot


RED = (255, 68, 68)  # "Failed to fetch players"
COLOUR_BLIND_ORANGE = (230, 159, 0)  # the same in the colour-blind colours
MESSAGE_GREY = (204, 204, 204)  # "You are not in battle"


def status_shown(sim, name, colour, other):
    """Screenshot; exactly one pair of overlay windows, each showing a status line drawn
    in `colour` and hardly anything in the `other` status colour."""
    shot = sim.screenshot(name)
    boxes = sim.overlay_window_boxes()
    check(len(boxes) == 2, f"exactly two overlay windows in {name}.png ({boxes})")
    for title, box in boxes:
        wanted = sim.colour_pixels(shot, box, colour, 3)
        unwanted = sim.colour_pixels(shot, box, other, 3)
        # The white title's anti-aliased edges pass through grey, hence a ratio.
        check(wanted > 40 and unwanted * 5 < wanted,
              f"{title} window shows the status line in rgb{colour} ({wanted} px; {unwanted} px of rgb{other})")


def failure_shown_in_red(sim, name, colour=RED):
    """Screenshot; exactly one pair of overlay windows, each naming the failure in
    red (or the failure colour of the scheme in use). The roster came before the
    statistics failed, so it stays beside the red text (failure_after_roster checks
    that layout); the tank names' grey allows no ratio against the grey of a status
    line here."""
    shot = sim.screenshot(name)
    boxes = sim.overlay_window_boxes()
    check(len(boxes) == 2, f"exactly two overlay windows in {name}.png ({boxes})")
    for title, box in boxes:
        found = sim.colour_pixels(shot, box, colour, 3)
        check(found > 40, f"{title} window names the failure in rgb{colour} ({found} px)")


AWAITS_FIRST_HOTKEY = "New battle seen; automatic fetches start after the first capture hotkey"
FETCHED_ALREADY = "New battle seen; the capture hotkey fetched it already"
FETCHING_NOW = "New battle seen; the capture hotkey is fetching it already"


def first_battle(sim):
    """The automatic flow stays off until the first F1: the session sees the
    battle start and leaves it alone; F1 fetches it."""
    folder = sim.start_battle(FIRST)
    sim.writer.join()
    sim.wait_for_log(AWAITS_FIRST_HOTKEY, 20)
    check(sim.count("[auto] New battle detected") == 0, "no automatic fetch before the first F1")
    before = sim.count("Started fetching players list...")
    sim.press("F1")
    sim.wait_for_log("Started fetching players list...", after=before)
    players_file = wait_players_file(sim)
    players = sim.wait_for(lambda: author_marks(sim.read_players(players_file)) and
                           sim.read_players(players_file), "the author mark", 15)
    check(author_marks(players) == ["Sim_Author"], "the author is marked in the players file")
    check(len(players) == 6, "the players file lists all six players")
    check(all(isinstance(p.get("battles"), (int, float)) for p in players),
          "every player has statistics")
    shorts = {p.get("nickname"): p.get("tank_short") for p in players}
    check(shorts.get("Ally_Two") == "IS-7" and shorts.get("Enemy_One") == "T-62A",
          "tank names come from the encyclopedia")
    check(all(p.get("is_test_tank") is not True for p in players),
          "the encyclopedia marks no test tank")
    wait_overlay(sim)
    time.sleep(1.5)
    overlay_painted(sim, "battle1-overlay")
    text = sim.log_text()
    check("Wrote " in text, "log.txt names the players file written")
    check(not [f for f in os.listdir(sim.app_dir) if f.startswith("data_")],
          "the captured copy was cleaned up")
    sim.save_screen("battle1")
    return folder, players_file


def status_only(sim):
    """Both windows show the grey status line and no table."""
    windows = sim.windows()
    return len(windows) == 2 and all(box[3] < ROSTER_HEIGHT and
                                     pixels_of(sim, box, MESSAGE_GREY) > 40
                                     for box in windows.values())


def end_battle(sim, folder, players_file):
    sim.end_battle(folder)
    sim.wait_for(lambda: not os.path.exists(players_file), "the overlay to delete the players file",
                 15)
    check(True, "the battle's end deleted the players file")
    wait_for_screen(sim, lambda: status_only(sim),
                    "both windows to drop the table for the grey status line", "battle-ended")
    status_shown(sim, "battle-ended", MESSAGE_GREY, RED)
    time.sleep(2)  # the worker lets a battle go after six polls without it


def history_row(sim, arena_id):
    """The history's row of a battle, read from a copy of the database and its
    write-ahead log (the program keeps them open; a torn copy of the log reads as
    an earlier commit, so the caller asks again)."""
    database = os.path.join(sim.app_dir, "history.sqlite3")
    with tempfile.TemporaryDirectory() as scratch:
        copy = os.path.join(scratch, "history.sqlite3")
        try:
            shutil.copyfile(database, copy)
            if os.path.exists(database + "-wal"):
                shutil.copyfile(database + "-wal", copy + "-wal")
            with contextlib.closing(sqlite3.connect(copy)) as db:
                return db.execute(
                    "SELECT result, fetched_at IS NOT NULL, (SELECT count(*) FROM battle) "
                    "FROM battle WHERE arena_id = ?", (str(arena_id),)).fetchone()
        except (OSError, sqlite3.Error):
            return None


def first_battle_in_history(sim, battles_before):
    """The battle fetched with F1 is in the history, and the archive the game left
    at its end completes that same row: its arena id and result, no second row."""
    row = sim.wait_for(lambda: history_row(sim, FIRST.arena_id),
                       "the first battle's archive in the history", 20)
    result, fetched, battles = row
    check(result in ("win", "loss"), f"the history holds the first battle's result ({result})")
    check(fetched == 1 and battles == battles_before + 1,
          "the archive completed the fetched battle's row rather than adding one")


SESSION_LINE = re.compile(r"(Victory|Defeat|Draw) \u00b7 [0-9,?]+ damage \u00b7 [0-9?]+ kills? "
                          r"\u2014 session: 1 battle, (0|100) % wins, [0-9,?]+ damage")


def history_page_asked_for_earlier(sim):
    """As if the player had written the history page in an earlier run: a page is in
    the data folder, which the history keeps up to date from now on."""
    with open(os.path.join(sim.app_dir, "history.html"), "w", encoding="utf-8") as page:
        page.write("stale")


def history_page_text(sim):
    try:
        with open(os.path.join(sim.app_dir, "history.html"), encoding="utf-8") as page:
            return page.read()
    except OSError:
        return ""


def first_battle_in_session(sim):
    """The first battle's archive, read by the history, is the session's first: the
    console says so in one line, and the history page the player has is written again
    with the same session."""
    sim.wait_for(lambda: SESSION_LINE.search(sim.log_text()), "the session's console line", 20)
    check(True, "the console says the first battle's result and the session so far")
    session_row = '<tr><td>This session</td><td class="n">1</td>'
    sim.wait_for(lambda: session_row in history_page_text(sim),
                 "history.html written again with the session's battle", 20)
    check(True, "the history page shows the session's first battle")


def allies_box(sim):
    """The allies window's box: the one on the left, whatever the language calls it."""
    boxes = sorted((box for _, box in sim.overlay_window_boxes()), key=lambda box: box[0])
    return boxes[:1] if len(boxes) == 2 else []


def met_before_in_second_battle(sim, first_height):
    """The second battle shares Ally_Two with the first: the history answers after the
    roster with one player met before and a session of one battle, and the allies
    window grows by the session line (the met-before cell and the line are on
    met-before-overlay.png)."""
    sim.wait_for_log("History: 1 players of this battle met before; session of 1 battles", 20)
    check(True, "the history found the first battle's ally in the second")
    time.sleep(1)
    sim.screenshot("met-before-overlay")
    allies = allies_box(sim)
    # Three allies, as in the first battle, and now the session line under them.
    check(allies and allies[0][3] > first_height,
          f"the allies window is taller by its rows and the session line ({allies})")


def f1_between_battles(sim):
    before = sim.count("Active recording folder not found")
    files = sim.players_files()
    sim.press("F1")
    sim.wait_for_log("Active recording folder not found", 15, after=before)
    time.sleep(1)
    check(sim.players_files() == files, "F1 between battles writes no file")


def second_battle(sim):
    before = sim.count("[auto] Players list received")
    folder = sim.start_battle(SECOND)
    sim.wait_for_log("[auto] New battle detected", 20)
    sim.wait_for_log("[auto] Players list received", 40, after=before)
    players_file = wait_players_file(sim)
    players = sim.read_players(players_file)
    # The recording names its author "SIM_AUTHOR": the export matches Sim_Author
    # after lower-casing both.
    check(author_marks(players) == ["Sim_Author"],
          "the automatic fetch marked the author whose name differs in case")
    wait_overlay(sim)
    time.sleep(1.5)
    overlay_painted(sim, "battle2-overlay")
    sim.save_screen("battle2")
    return folder, players_file


def both_flows_at_once(sim):
    """F1 pressed as the battle loads, while the automatic flow notices the same
    battle: the battle is exported once. Either F1 came first, or it joins the
    automatic fetch (answered at once that the battle is being fetched, and that
    fetch reports like F1's), or it came after that fetch brought the statistics
    and shows them again."""
    battle = recording.Battle("Twin_Fetch", [
        recording.Player(5001, "Twin_Fetch", 1, 2561),
        recording.Player(5002, "Ally_Two", 1, 6929),
        recording.Player(6001, "Enemy_One", 2, 2561),
    ])
    answers = ("] Wrote ", "The players of this battle are being fetched already",
               "The players of this battle are fetched already")
    answered_before = sum(sim.count(a) for a in answers)
    auto_before = sim.count("[auto] New battle detected")
    received_before = sim.count("[auto] Players list received")
    fetched_before = sim.count(FETCHED_ALREADY) + sim.count(FETCHING_NOW)
    requests_before = len(sim.api_requests())
    folder = sim.start_battle(battle)
    sim.wait_for(lambda: sim.eight_bytes_at, "the recording to reach 8 bytes", 10)
    sim.press("F1")
    sim.wait_for(lambda: sum(sim.count(a) for a in answers) > answered_before,
                 "F1 to be answered", 40)
    # Both flows are done with the battle once the automatic flow has seen it: it
    # left it to F1's fetch, or its own fetch (which F1 joined, or which ended
    # before F1 was pressed) has ended.
    sim.wait_for(lambda: sim.count(FETCHED_ALREADY) + sim.count(FETCHING_NOW) > fetched_before or (
        sim.count("[auto] New battle detected") > auto_before and
        sim.count("[auto] Players list received") > received_before),
        "the automatic flow to be done with the battle", 30)
    sim.wait_for(lambda: len(sim.players_files()) == 1, "the battle's players file", 40)
    # Every export asks for the players' statistics once.
    info = [r for r in sim.api_requests()[requests_before:] if r["path"] == "/wotb/account/info/"]
    check(len(info) == 1, f"the battle was exported once ({len(info)} statistics requests)")
    files = sim.players_files()
    check(len(files) == 1, f"one players file is left ({files})")
    players = sim.read_players(files[0])
    check(author_marks(players) == ["Twin_Fetch"] and len(players) == 3,
          "it is whole and marks the author once")
    boxes = sim.overlay_window_boxes()
    check(len(boxes) == 2, f"one pair of overlay windows ({boxes})")
    overlay_painted(sim, "both-flows-overlay")
    sim.save_screen("both-flows")
    return folder, files[0]


def hotkeys_during_slow_export(sim):
    """The stand-in API answers slowly, so the automatic export of a new battle
    takes seconds: F2 hides the overlay while it runs, and F1 is answered at once
    that the battle is being fetched already. F2 is pressed once the roster is on
    screen: the new battle's roster, like its players file, shows the overlay."""
    battle = recording.Battle("Slow_Api", [recording.Player(9401, "Slow_Api", 1, 2561),
                                           recording.Player(9403, "Slow_Mate", 1, 6929),
                                           recording.Player(9402, "Enemy_One", 2, 2561),
                                           recording.Player(9404, "Enemy_Two", 2, 1)])
    received = sim.count("[auto] Players list received")
    already = "The players of this battle are being fetched already"
    already_before = sim.count(already)
    usual_delay = sim.api_delay_ms
    detected = sim.count("[auto] New battle detected")
    sim.set_api_delay(5000)  # each request; a key press through Wine takes a second or two
    folder = sim.start_battle(battle)
    sim.wait_for_log("[auto] New battle detected", 20, after=detected)
    wait_for_screen(sim, lambda: roster_on_screen(sim, True), "the roster with placeholders",
                    "slow-export-roster")
    sim.press("F2")
    sim.wait_for(lambda: sim.viewable_overlay_windows() == 0, "F2 to hide the overlay during the export", 10)
    sim.press("F1")
    sim.wait_for(lambda: sim.count(already) > already_before, "F1 to be answered at once", 10)
    check(sim.count("[auto] Players list received") == received,
          "F2 and F1 acted while the automatic export still ran")
    sim.wait_for_log("[auto] Players list received", 60, after=received)
    sim.wait_for(lambda: sim.viewable_overlay_windows() == 2, "the new battle's players to show the overlay", 10)
    check(True, "the new battle's players brought the overlay back")
    sim.api_control("reset", {})
    sim.set_api_delay(usual_delay)
    return folder, wait_players_file(sim)


def typed_replays_path(sim):
    """A second program run where the client's replays folder cannot be found: the
    user types it. A path in quotation marks and an empty line are refused."""
    sim.save_log("log-first-run")  # the program empties log.txt when it starts
    sim.stop_program()
    # The player removed the id (as Settings would); this run skips the prompt.
    config_path = os.path.join(sim.app_dir, "config.json")
    config = sim.config()
    config.pop("wg_application_ids", None)
    # Streamer mode stored on: the second run's first battle hides the names from
    # its start, before any F5. The colour-blind colours too: its failure is orange.
    config["streamer_mode"] = "on"
    config["colour_scheme"] = "colour_blind"
    with open(config_path, "w", encoding="utf-8") as out:
        json.dump(config, out)
    sim.launch()
    # Language and region are stored by now: the main menu comes first.
    sim.wait_for_text("Enter 1, 2, 3, 4 or 5 and press Enter:", 60)
    sim.type_line("1")
    sim.wait_for_text("Choose client type:")
    sim.type_line("2")  # Microsoft Store: the prefix has no package folder
    sim.wait_for_text("Application id (empty line: skip):", 30)
    sim.type_line("")
    sim.wait_for_log("Skipped: statistics stay unavailable", 15)
    sim.wait_for_text("Enter path to 'replays' folder manually and press Enter:", 30)
    path = sim.windows_path(sim.replays_dir)
    refused = "The specified folder does not exist or is not accessible. Try again."
    for wrong in (f'"{path}"', ""):
        before = sim.screen().count(refused)
        sim.type_line(wrong)
        sim.wait_for_text(refused, 15, after=before)
    sim.type_line(path)
    sim.wait_for_text("Exit: Ctrl+C", 30)
    check(f"Accepted path: {path}" in sim.log_text(), "log.txt notes the typed replays folder")
    before = sim.count("Active recording folder not found")
    sim.press("F1")
    sim.wait_for_log("Active recording folder not found", 15, after=before)
    check(True, "F1 works in the second run, watching the typed folder")
    sim.save_screen("typed-path")
    # Players never fetched: remembered numbers would stand where the failure is.
    battle = recording.Battle("No_Id", [recording.Player(9311, "No_Id", 1, 1),
                                        recording.Player(9312, "Other", 2, 1)])
    failure_on_f1(sim, "no-application-id", "No application id: add it in Settings", battle,
                  streamer=True, colour=COLOUR_BLIND_ORANGE)


def overlay_hotkeys(sim):
    def stored(member):
        return sim.config().get("overlay_positions", {}).get(member)
    sim.press("F3")
    sim.wait_for(lambda: stored("opacity") is not None and abs(stored("opacity") - 0.87) < 0.01,
                 "F3 to store opacity 0.87", 10)
    check(True, "F3 lowered the opacity to 0.87")
    sim.press("F4")
    sim.press("F4")
    sim.wait_for(lambda: abs((stored("opacity") or 0) - 0.97) < 0.01, "F4 to raise it to 0.97", 10)
    check(True, "F4 twice raised the opacity to 0.97")
    sim.press("Ctrl+=")
    sim.wait_for(lambda: abs((stored("scale") or 0) - 1.1) < 0.01, "Ctrl+plus to store scale 1.1", 10)
    check(True, "Ctrl+plus enlarged the overlay to 1.1")
    before = sim.windows()
    sim.press("Ctrl+-")
    sim.press("Ctrl+-")
    sim.wait_for(lambda: abs((stored("scale") or 0) - 0.9) < 0.01, "Ctrl+minus to store scale 0.9", 10)
    check(True, "Ctrl+minus twice shrank the overlay to 0.9")
    time.sleep(1)
    after = sim.windows()
    check(len(before) == 2 and after.keys() == before.keys() and
          all(after[t][2] < before[t][2] for t in after),
          f"both of the running overlay's windows became narrower ({before} -> {after})")
    sim.screenshot("hotkeys-overlay")
    toggled = sim.count("Overlay toggled (visibility)")
    sim.press("F2")
    sim.wait_for(lambda: len(sim.window_ids()) == 2 and sim.viewable_overlay_windows() == 0,
                 "F2 to hide the overlay (its windows still exist)", 10)
    check(sim.count("Overlay toggled (visibility)") == toggled + 1, "F2 hid the overlay and logged it")
    sim.press("F2")
    sim.wait_for(lambda: sim.viewable_overlay_windows() == 2, "F2 to show the overlay again", 10)
    check(True, "F2 again showed both windows")


def failed_copy(sim):
    battle = recording.Battle("Broken_Copy", [recording.Player(9001, "Broken_Copy", 1, 1)])
    bad = b"\x12\x34\x56\x78" + recording.stream(battle)[4:]
    folder = sim.start_battle(battle, data=bad, background=False)
    before = sim.count("❌ Failed to copy data.wotreplay")
    sim.press("F1")
    sim.wait_for_log("❌ Failed to copy data.wotreplay", 30, after=before)
    # The hints follow the failure line on the console a moment later.
    for text in ("Invalid magic (expected 0x12345678)", "Do you have permissions to read the file?"):
        sim.wait_for_text(text, 10)
    check(True, "the console names the wrong magic and the hints")
    # The automatic flow noticed the battle as well and tries 20 times, 700 ms apart.
    sim.wait_for_log("[auto] Failed to copy data.wotreplay", 40)
    check(True, "the automatic flow gave up on the broken copy")
    sim.save_screen("failed-copy")
    sim.end_battle(folder)
    time.sleep(2.5)  # six polls: the worker lets this battle go


# Each cause of a failed fetch: the stand-in's fault, the console's text, how long
# F1's fetch may take to name it, and how often the statistics request was tried
# at least (an API that answers errors is asked ten times with growing pauses).
FAILURE_CAUSES = [
    ("id-refused", {"kind": "api_error", "code": 407, "message": "INVALID_APPLICATION_ID"},
     "The API refused the application id", 90, 1),
    ("request-limit", {"kind": "api_error", "code": 407, "message": "REQUEST_LIMIT_EXCEEDED"},
     "API request limit exceeded, wait a bit", 90, 1),
    ("api-unreachable", {"kind": "drop"}, "No connection to the publisher's API", 90, 1),
    ("api-down", {"kind": "status", "code": 503, "path": "/wotb/"},
     "Publisher's API error, try later", 150, 10),
]


STATISTICS_PLACEHOLDER = (118, 118, 118)
# At the scale of 0.9 that the hotkeys left, a window with a table of two rows is
# at least 92 px tall (without the averages row), one with a status line 72 px.
ROSTER_HEIGHT = 85


def pixels_of(sim, box, rgb):
    return sim.frame_pixels(box, rgb, 2)


# The placeholders of two rows and the averages draw some 200 pixels of their grey;
# the anti-aliased edges of a filled table some 40.
PLACEHOLDER_PIXELS = 100


def wait_for_screen(sim, predicate, what, name):
    """Waits for what the frame buffer shows; on a time-out keeps a screenshot and
    the windows' boxes for a look."""
    try:
        sim.wait_for(predicate, what, 10, interval=0.05)
    except SimError:
        sim.screenshot(name + "-timeout")
        log(f"overlay windows at the time-out: {sim.overlay_window_boxes()}")
        raise


def roster_on_screen(sim, placeholders):
    """Both windows show a table; with `placeholders`, its statistics cells wait
    for their numbers, without, none does any more."""
    windows = sim.windows()
    return len(windows) == 2 and all(
        box[3] >= ROSTER_HEIGHT and
        (pixels_of(sim, box, STATISTICS_PLACEHOLDER) > PLACEHOLDER_PIXELS) == placeholders
        for box in windows.values())


def roster_at_once(sim):
    """Statistics that take four seconds, for a battle the automatic flow fetches:
    the roster is on screen with placeholders before the players file exists, and
    the numbers then fill the same windows."""
    sim.api_control("reset", {})
    sim.api_control("faults", {"faults": [{"kind": "slow", "ms": 4000,
                                           "path": "/wotb/account/info/", "times": -1}]})
    battle = recording.Battle("Early_Author", [
        recording.Player(9301, "Early_Author", 1, 2561, prebattle_id=93),
        recording.Player(9302, "Early_Mate", 1, 6929, prebattle_id=93),
        recording.Player(9303, "Early_Enemy", 2, 1),
        recording.Player(9304, "Early_Enemy_Two", 2, 2561),
    ])
    before_files = set(sim.players_files())
    folder = sim.start_battle(battle)
    wait_for_screen(sim, lambda: roster_on_screen(sim, True), "the roster with placeholders",
                    "roster-waiting")
    check(set(sim.players_files()) <= before_files,
          "the roster is on screen before its players file is written")
    windows = sim.window_ids()
    sim.screenshot("roster-waiting")
    players_file = wait_players_file(sim, exclude=before_files)
    wait_for_screen(sim, lambda: roster_on_screen(sim, False),
                    "the numbers in place of the placeholders", "roster-filled")
    check(sim.window_ids() == windows, "the numbers fill the windows that showed the roster")
    overlay_painted(sim, "roster-filled")
    players = sim.read_players(players_file)
    check(len(players) == 4 and all(isinstance(p.get("battles"), (int, float)) for p in players),
          "the players file is complete")
    sim.api_control("reset", {})
    sim.set_api_delay(sim.api_delay_ms)
    end_battle(sim, folder, players_file)


def late_roster(sim):
    """A battle that loads slowly: the data file holds its beginning for seconds
    before the game writes the roster. The automatic flow waits for the roster,
    then fetches every player once; it does not settle for the empty beginning."""
    battle = recording.Battle("Slow_Loader", [
        recording.Player(9501, "Slow_Loader", 1, 2561),
        recording.Player(9502, "Slow_Mate", 1, 6929),
        recording.Player(9503, "Slow_Enemy", 2, 2561),
    ])
    data = recording.stream(battle)
    before_roster = len(data) - len(recording.arena_packet(battle))
    received = sim.count("[auto] Players list received")
    waiting = sim.count("waiting for the game to write its players")
    before_files = set(sim.players_files())
    folder = sim.start_battle(battle, data=data, ends=(1, 7, 64, before_roster), delay=1.0)
    sim.wait_for_log("[auto] Players list received", 40, after=received)
    check(sim.complete_at is not None, "the players came after the game wrote the roster")
    check(sim.count("waiting for the game to write its players") > waiting,
          "the console said that the fetch waits for the roster")
    players_file = wait_players_file(sim, exclude=before_files)
    players = sim.read_players(players_file)
    check(sorted(p.get("nickname") for p in players) == ["Slow_Enemy", "Slow_Loader", "Slow_Mate"]
          and all(isinstance(p.get("battles"), (int, float)) for p in players),
          "the automatic flow fetched the whole roster with statistics")
    end_battle(sim, folder, players_file)


def next_battle_during_slow_fetch(sim, name, slow=None):
    """Battle A's fetch is slow: its statistics are answered 25 s late, so every
    attempt times out (slow="statistics"), or its data file stays at 4 bytes (a
    game that crashed as the battle loaded; slow="data file"). A ends during that
    fetch, and B starts after a few seconds in the garage: A's roster leaves the
    screen with A, and B's roster is on screen within 2 s of being written into its
    data file, as it is after an A with nothing slow (slow=None)."""
    # Players of their own in each run: numbers fetched in an earlier run would be
    # remembered in A's roster in place of the placeholders it waits with.
    ids = {None: 0, "statistics": 20, "data file": 40}[slow]
    first = recording.Battle("Slow_First", [
        recording.Player(9601 + ids, "Slow_First", 1, 2561),
        recording.Player(9602 + ids, "Slow_Enemy", 2, 6929),
    ])
    second = recording.Battle("Next_Battle", [
        recording.Player(9701 + ids, "Next_Battle", 1, 2561),
        recording.Player(9702 + ids, "Next_Mate", 1, 6929),
        recording.Player(9703 + ids, "Next_Enemy", 2, 1),
    ])
    stuck_at_four_bytes = slow == "data file"
    sim.api_control("reset", {})
    if slow == "statistics":
        sim.api_control("faults", {"faults": [{"kind": "slow", "ms": 25000,
                                               "path": "/wotb/account/info/", "times": -1}]})
    detected = sim.count("[auto] New battle detected")
    received = sim.count("[auto] Players list received")
    data = recording.stream(first)[:4] if stuck_at_four_bytes else None
    folder = sim.start_battle(first, data=data)
    sim.wait_for_log("[auto] New battle detected", 20, after=detected)
    if stuck_at_four_bytes:
        time.sleep(1)  # the capture waits for the first 8 bytes
    elif slow == "statistics":
        wait_for_screen(sim, lambda: roster_on_screen(sim, True), "A's roster with placeholders",
                        name + "-first-roster")
    else:
        sim.wait_for_log("[auto] Players list received", 40, after=received)
        received = sim.count("[auto] Players list received")
    sim.end_battle(folder)
    wait_for_screen(sim, lambda: status_only(sim), "A's end to clear the overlay",
                    name + "-first-ended")
    check(True, "A's end cleared the overlay")
    sim.api_control("reset", {})
    sim.set_api_delay(sim.api_delay_ms)
    time.sleep(3)  # the player in the garage
    before_files = set(sim.players_files())
    folder = sim.start_battle(second)
    sim.wait_for(lambda: sim.complete_at is not None, "B's roster in its data file", 10)

    def second_roster_shown():
        windows = sim.windows()
        return len(windows) == 2 and all(box[3] >= ROSTER_HEIGHT for box in windows.values())
    wait_for_screen(sim, second_roster_shown, "B's roster on screen", name + "-second-roster")
    late = time.time() - sim.complete_at
    sim.screenshot(name + "-second-roster")
    check(late <= 2.0, f"B's roster was on screen {late:.2f} s after the game wrote it")
    sim.wait_for_log("[auto] Players list received", 40, after=received)
    players_file = wait_players_file(sim, exclude=before_files)
    players = sim.read_players(players_file)
    check(sorted(p.get("nickname") for p in players) == ["Next_Battle", "Next_Enemy", "Next_Mate"],
          "B's players file holds B's players")
    check(not [f for f in os.listdir(sim.app_dir) if f.startswith("data_")],
          "no copy of A or B is left")
    end_battle(sim, folder, players_file)


# A battle with the API down that shares players with the first battle: those show
# the numbers fetched for them there, dimmed, with their age; the others wait, then
# name the failure. The stand-in's numbers colour 5001 and 5002's battles and 6001's
# damage green, so each window holds dimmed green.
REMEMBERED = recording.Battle("Sim_Author", [
    recording.Player(5001, "Sim_Author", 1, 2561, prebattle_id=78),
    recording.Player(5002, "Ally_Two", 1, 6929, prebattle_id=78),
    recording.Player(9801, "Unseen_Ally", 1, 1),
    recording.Player(6001, "Enemy_One", 2, 2561),
    recording.Player(9802, "Unseen_Enemy", 2, 6929),
])
DIMMED_GREEN = (74, 125, 76)  # dimmed(): three parts colour, two parts background
AGE_GREY = (135, 135, 135)    # the age note: the message grey, dimmed


def remembered_with_api_down(sim):
    """The roster's first frame already holds the first battle's numbers of its
    players (the platoon mate's too), beside placeholders for the others; once the
    statistics fail, the failure's text takes the placeholders' place and the
    remembered numbers stay, each with its age."""
    sim.api_control("reset", {})
    sim.api_control("faults", {"faults": [{"kind": "status", "code": 503, "path": "/wotb/",
                                           "times": -1}]})
    cause = "❌ Publisher's API error, try later"
    before = sim.count(cause)
    before_files = set(sim.players_files())
    folder = sim.start_battle(REMEMBERED)

    def remembered_beside(colour, least):
        windows = sim.windows()
        return len(windows) == 2 and all(
            box[3] >= ROSTER_HEIGHT and pixels_of(sim, box, DIMMED_GREEN) > 20 and
            pixels_of(sim, box, AGE_GREY) > 10 and pixels_of(sim, box, colour) > least
            for box in windows.values())
    wait_for_screen(sim, lambda: remembered_beside(STATISTICS_PLACEHOLDER, 20),
                    "the first battle's numbers in the roster beside placeholders",
                    "remembered-waiting")
    sim.screenshot("remembered-waiting")
    sim.wait_for(lambda: sim.count(cause) > before, "the console to name the API error", 150)
    wait_for_screen(sim, lambda: remembered_beside(RED, 40),
                    "the first battle's numbers beside the failure's text", "remembered-failed")
    sim.screenshot("remembered-failed")
    check(set(sim.players_files()) <= before_files, "no players file without statistics is kept")
    sim.save_screen("remembered-failed")
    sim.api_control("reset", {})
    sim.set_api_delay(sim.api_delay_ms)
    sim.end_battle(folder)
    time.sleep(2.5)  # six polls: the worker lets this battle go


def f1_until_console_says(sim, battle, line, what, timeout):
    """Plays `battle` (its recording written whole), presses F1 and waits until the
    console says `line` once more. Returns the recording folder and the players
    files there were just before F1."""
    folder = sim.start_battle(battle, background=False)
    time.sleep(1.5)
    files_before = set(sim.players_files())
    before = sim.count(line)
    sim.press("F1")
    sim.wait_for(lambda: sim.count(line) > before, what, timeout)
    return folder, files_before


def failure_after_roster(sim):
    """Statistics refused once the roster is on screen: the roster stays, the
    failure's text in red where the numbers would be; no players file is kept."""
    sim.api_control("reset", {})
    sim.api_control("faults", {"faults": [{"kind": "api_error", "code": 407,
                                           "message": "INVALID_APPLICATION_ID",
                                           "path": "/wotb/account/info/", "times": -1}]})
    # Players never fetched (hotkeys_during_slow_export fetched 9401 to 9404): the
    # history would show their numbers in place of the failure's text.
    battle = recording.Battle("Late_Failure", [
        recording.Player(9451, "Late_Failure", 1, 2561),
        recording.Player(9452, "Late_Mate", 1, 6929),
        recording.Player(9453, "Late_Enemy", 2, 1),
        recording.Player(9454, "Late_Enemy_Two", 2, 2561),
    ])
    folder, before_files = f1_until_console_says(
        sim, battle, "❌ The API refused the application id", "the console to name the refusal", 30)

    def roster_with_failure():
        windows = sim.windows()
        return len(windows) == 2 and all(
            box[3] >= ROSTER_HEIGHT and pixels_of(sim, box, RED) > 40 and
            pixels_of(sim, box, STATISTICS_PLACEHOLDER) < PLACEHOLDER_PIXELS
            for box in windows.values())
    wait_for_screen(sim, roster_with_failure, "the roster with the failure's text",
                    "roster-failed")
    sim.screenshot("roster-failed")
    check(set(sim.players_files()) <= before_files, "no players file is kept")
    time.sleep(1)  # and it stays so while the battle goes on
    check(roster_with_failure(), "the roster stays with the failure's text")
    sim.save_screen("roster-failed")
    sim.api_control("reset", {})
    sim.set_api_delay(sim.api_delay_ms)
    sim.end_battle(folder)
    time.sleep(2.5)  # six polls: the worker lets this battle go


def failure_on_f1(sim, name, text, battle, timeout=90, min_info_requests=0, streamer=False,
                  colour=RED):
    """Plays `battle`, presses F1 and waits for the manual flow to name `text` on the
    console and in red (or `colour`, the failure colour of the scheme in use) in both
    overlay windows, which it keeps while the battle goes on; no players file without
    statistics is kept. With `streamer`, both title rows carry the streamer marker."""
    # F1 fetches, or joins the automatic flow's fetch of this battle, which then
    # reports like F1's: either way the cause is named and the overlay shows it.
    info_before = len([r for r in sim.api_requests() if r["path"] == "/wotb/account/info/"])
    folder, before_files = f1_until_console_says(sim, battle, "❌ " + text,
                                                 f"the console to name: {text}", timeout)

    def failure_shown():
        shot = sim.screenshot(name + "-overlay")
        boxes = sim.overlay_window_boxes()
        return len(boxes) == 2 and all(sim.colour_pixels(shot, box, colour, 3) > 40
                                       for _, box in boxes)
    sim.wait_for(failure_shown, f"the overlay to show {name} in rgb{colour}", 30, interval=1)
    time.sleep(1)  # and it stays so while the battle goes on
    failure_shown_in_red(sim, name + "-overlay", colour)
    if colour != RED:
        shot = sim.screenshot(name + "-overlay")
        reds = [sim.colour_pixels(shot, box, RED, 3) for _, box in sim.overlay_window_boxes()]
        check(reds == [0, 0], f"no red beside the failure in rgb{colour} ({reds} px)")
    if streamer:
        shot = sim.screenshot(name + "-overlay")
        markers = [sim.colour_pixels(shot, box, STREAMER_MARKER, 3)
                   for _, box in sim.overlay_window_boxes()]
        check(len(markers) == 2 and all(n > 40 for n in markers),
              f"streamer mode stored on: the marker in both title rows ({markers})")
    info = len([r for r in sim.api_requests() if r["path"] == "/wotb/account/info/"])
    check(info - info_before >= min_info_requests,
          f"the statistics request was tried {info - info_before} times")
    check(set(sim.players_files()) <= before_files, "a players file without statistics is not kept")
    sim.save_screen(name)
    sim.end_battle(folder)
    time.sleep(2.5)  # six polls: the worker lets this battle go


def failure_causes(sim):
    for name, fault, text, timeout, tries in FAILURE_CAUSES:
        sim.api_control("reset", {})
        sim.api_control("faults", {"faults": [dict({"path": "/wotb/account/info/", "times": -1},
                                                   **fault)]})
        player = "Cause_" + name.replace("-", "_")
        battle = recording.Battle(player, [recording.Player(9201, player, 1, 1),
                                           recording.Player(9202, "Other", 2, 1)])
        failure_on_f1(sim, name, text, battle, timeout, tries)
    sim.api_control("reset", {})
    sim.set_api_delay(sim.api_delay_ms)


def menus(sim):
    """First start: language menu, then the main menu's screens as a user tries them,
    then Run with one wrong answer at the client prompt."""
    sim.wait_for_text(" Українська", 60)
    sim.type_line("1")
    sim.wait_for_text("Run Quillfen", 60)
    n = sim.count("Main menu:")
    sim.type_line("1 ")  # not exactly 1: the menu is only drawn again
    sim.wait_for_log("Main menu:", after=n)
    # The history page before any Run: no history yet, said in one line, nothing made.
    sim.type_line("3")
    sim.wait_for_log("Press Enter to continue...")
    check("The battle history holds no battles yet" in sim.screen(),
          "the history page without a history says so")
    check(not any(os.path.exists(os.path.join(sim.app_dir, name))
                  for name in ("history.html", "history.sqlite3")),
          "the history page without a history writes no file and makes no history")
    n = sim.count("Main menu:")
    pressed = sim.count("Press Enter to continue...")
    sim.type_line("")
    sim.wait_for_log("Main menu:", after=n)
    sim.type_line("4")
    sim.wait_for_log("Press Enter to continue...", after=pressed)
    screen = sim.screen()
    check("How to use:" in screen and "F1 — Fetch players" in screen, "the about screen")
    n = sim.count("Main menu:")
    sim.type_line("")
    sim.wait_for_log("Main menu:", after=n)
    sim.type_line("2")
    sim.wait_for_log("Settings:")
    sim.type_line("3")
    sim.wait_for_log("Sort mode:")
    n = sim.count("Settings:")
    sim.type_line("4")
    sim.wait_for_log("Settings:", after=n)
    sim.type_line("7")
    sim.wait_for_log("Application ids (shown masked):")
    check("Wargaming: not set" in sim.screen(), "the settings show that no application id is set")
    n = sim.count("Settings:")
    sim.type_line("5")
    sim.wait_for_log("Settings:", after=n)
    streamer_mode_in_settings(sim)
    colour_scheme_in_settings(sim)
    display_fields_tank_column(sim)
    n = sim.count("Main menu:")
    sim.type_line("10")
    sim.wait_for_log("Main menu:", after=n)
    check(sim.config().get("sort_mode") == "4", "the sort-mode screen stored sort_mode 4")
    sim.type_line("1")
    sim.wait_for_log("Choose client type:")
    sim.type_line(" 1")
    sim.wait_for_log("Invalid input. Please try again.")
    sim.type_line("1")
    sim.wait_for_log("Choose region:")
    sim.type_line("2")
    enter_application_id(sim)
    sim.wait_for_log("Exit: Ctrl+C", 30)
    check(sim.config().get("wg_region") == "na", "the region menu stored wg_region na")


def streamer_mode_in_settings(sim):
    """Row 8 of the settings menu switches streamer mode and shows its state; it is
    stored at once. Left off, so that the battles show nicknames until F5."""
    row = "Streamer mode (hide other players' nicknames) - "
    sim.wait_for_text(row + "OFF")  # the rows follow the title that the log has seen
    check(True, "the settings menu shows streamer mode off")
    for state, word in (("on", "ON"), ("off", "OFF")):
        n = sim.count("Settings:")
        sim.type_line("8")
        sim.wait_for_log("Settings:", after=n)
        sim.wait_for_text(row + word)
        check(sim.config().get("streamer_mode") == state,
              f"the settings menu switched streamer mode {state} and stored it")


def colour_scheme_in_settings(sim):
    """Row 9 of the settings menu switches the colour-blind colours and shows the
    state; it is stored at once. Left off: the first run's battles check the
    standard colours."""
    row = "Colour-blind colours (blue and orange instead of green and red) - "
    sim.wait_for_text(row + "OFF")
    check("colour_scheme" not in sim.config(), "no colour scheme stored before the row is used")
    for stored, word in (("colour_blind", "ON"), ("standard", "OFF")):
        n = sim.count("Settings:")
        sim.type_line("9")
        sim.wait_for_log("Settings:", after=n)
        sim.wait_for_text(row + word)
        check(sim.config().get("colour_scheme") == stored,
              f"the settings menu switched the colours to {stored} and stored it")


STREAMER_MARKER = (255, 152, 0)


def streamer_hotkey(sim, players_file):
    """F5 switches streamer mode in the running overlay at once and stores it: the
    title rows carry the marker and the other players' nicknames give way to their
    tanks (the screenshot streamer-overlay.png shows it); F5 again switches it off.
    The players file keeps the real names."""
    def markers(name):
        shot = sim.screenshot(name)
        return [sim.colour_pixels(shot, box, STREAMER_MARKER, 3)
                for _, box in sim.overlay_window_boxes()]
    check(markers("streamer-before-overlay") == [0, 0], "no streamer marker before F5")
    for state, line, name in (("on", "Streamer mode on", "streamer-overlay"),
                              ("off", "Streamer mode off", "streamer-after-overlay")):
        before = sim.count(line)
        sim.press("F5")
        sim.wait_for_log(line, 10, after=before)
        check(sim.config().get("streamer_mode") == state, f"F5 stored streamer mode {state}")
        if state == "on":
            sim.wait_for(lambda: (lambda found: len(found) == 2 and all(n > 40 for n in found))(
                markers(name)), "the streamer marker in both title rows", 10, interval=0.5)
            check(True, "the running overlay shows the streamer marker at once")
            sim.save_screen("streamer-mode")
        else:
            sim.wait_for(lambda: markers(name) == [0, 0], "the streamer marker to go", 10,
                         interval=0.5)
            check(True, "F5 again took the marker away")
    nicks = {p.get("nickname") for p in sim.read_players(players_file)}
    check({"Second_Ally", "Sim_Author", "Second_Enemy"} <= nicks,
          "the players file keeps the real nicknames")


def display_fields_tank_column(sim):
    """Settings > Display fields: the "in this tank" switch, off at first, turned on,
    off and on again. It stays on: the session asks every later export for the
    statistics in each tank, and the overlay draws the column from its start."""
    n = sim.count("Display fields:")
    sim.type_line("5")
    sim.wait_for_log("Display fields:", after=n)
    sim.wait_for_text("go back:", 10)  # the screen's last line: every row is drawn
    check("In this tank (battles, win rate)" in sim.screen(),
          "the display fields list the tank column")
    for expected in ("1", "0", "1"):
        n = sim.count("Display fields:")
        sim.type_line("8")
        sim.wait_for_log("Display fields:", after=n)
        stored = sim.config().get("display_fields", "")
        check(len(stored) == 10 and stored[7] == expected,
              f"the tank column switch stored display_fields {stored!r}")
    n = sim.count("Settings:")
    sim.type_line("11")
    sim.wait_for_log("Settings:", after=n)


TANK_STATS = {"2561": {"5001": {"all": {"battles": 321, "wins": 200}},
                       "6001": {"all": {"battles": 12, "wins": 3}}},
              "6929": {"5002": {"all": {"battles": 0, "wins": 0}}}}


BLUE = (79, 195, 247)  # a win rate of 60% to 70%


def tank_stats_battle(sim):
    """With the "in this tank" switch on (set in the settings menu), F1 asks each
    tank's statistics: one request per distinct tank, the members in the players
    file, the column in the overlay."""
    check(sim.config().get("display_fields", "")[7:8] == "1", "the tank column is still on")
    sim.api_control("tankstats", TANK_STATS)
    before_requests = len(sim.api_requests())
    files = sim.players_files()
    folder = sim.start_battle(FIRST)
    sim.writer.join()
    time.sleep(1.5)
    # The automatic flow may have fetched the battle before F1: F1 then shows it.
    answers = ("Started fetching players list...", "The players of this battle are fetched already")
    before = sum(sim.count(a) for a in answers)
    sim.press("F1")
    sim.wait_for(lambda: sum(sim.count(a) for a in answers) > before, "F1 to be answered", 30)
    players_file = wait_players_file(sim, exclude=files)
    players = {p.get("nickname"): p for p in sim.read_players(players_file)}
    check(players["Sim_Author"].get("tank_battles") == 321 and
          abs(players["Sim_Author"].get("tank_win_rate", 0) - 62.305294) < 1e-4,
          "the author's battles and win rate in his tank")
    check(players["Enemy_One"].get("tank_battles") == 12, "an enemy's battles in his tank")
    check(players["Ally_Two"].get("tank_battles") == 0 and
          "tank_win_rate" not in players["Ally_Two"], "no win rate without battles in the tank")
    check("tank_battles" not in players["Ally_Three"], "no members for an unanswered account")
    # The automatic flow may have fetched the battle before F1 did: per export, each
    # distinct tank is asked once.
    asked = [r["params"].get("tank_id") for r in sim.api_requests()[before_requests:]
             if r["path"].endswith("/wotb/account/tankstats/")]
    exports = len(asked) // 4
    check(exports >= 1 and sorted(asked) == sorted(["1", "2561", "64001", "6929"] * exports),
          f"one tankstats request per distinct tank and export ({asked})")
    wait_overlay(sim)
    time.sleep(1.5)
    shot = overlay_painted(sim, "battle-tank-stats-overlay")
    # The author's 62.31% in his tank is the allies window's only blue cell, drawn at
    # its right edge, where the column is.
    boxes = dict(sim.overlay_window_boxes())
    check("Союзники" in boxes, f"the allies window is there ({boxes})")
    x, y, w, h = boxes["Союзники"]  # the windows' own titles, whatever the language
    right = (x + w * 3 // 4, y, w - w * 3 // 4, h)
    check(sim.colour_pixels(shot, right, BLUE, 3) > 20,
          "the allies window draws the tank win rate in its right-hand column")
    sim.save_screen("battle-tank-stats")
    return folder, players_file


def enter_application_id(sim):
    """No id is configured: the program says where to get one and asks; a wrong id
    is refused by the API, the right one is accepted and stored, and neither stays
    on the screen or reaches log.txt."""
    sim.wait_for_log("Application id (empty line: skip):", 30)
    sim.save_screen("application-id-prompt")
    screen = sim.screen()
    check("developers.wargaming.net" in screen and "Standalone" in screen,
          "the console says where to get an application id")
    refused = "The API refused this application id (INVALID_APPLICATION_ID)"
    sim.type_line("wrong-id-0000")
    sim.wait_for_log(refused, 30)
    check(sim.config().get("wg_application_ids") is None, "a refused id is not stored")
    sim.type_line("sim-app-1")
    sim.wait_for_log("Application id accepted and saved: Wargaming ***", 30)
    check(sim.config().get("wg_application_ids") == "sim-app-1",
          "the accepted id is stored in config.json")
    sim.save_screen("application-id")
    check("sim-app-1" not in sim.screen() and "wrong-id-0000" not in sim.screen(),
          "the typed ids left the screen")
    sim.wait_for_log("[tank_db] ok, loaded 4 entries", 30)
    check("sim-app-1" not in sim.log_text(), "log.txt never shows the id")
    vehicles = [r for r in sim.api_requests() if r["path"] == "/wotb/encyclopedia/vehicles/"]
    check(any(r["params"].get("fields") for r in vehicles),
          "the tank data came from the encyclopedia stand-in")


def main():
    build_dir, out_dir = sys.argv[1], sys.argv[2]
    failures = 0
    with Simulator(build_dir, out_dir, player_enters_id=True) as sim:
        sim.launch()
        try:
            menus(sim)
            history_page_asked_for_earlier(sim)
            sim.save_screen("started")
            check("Active recording folder not found" in sim.screen(), "the Run step watches the replays folder")
            check(sim.config().get("lang") == "en", "config.json holds the chosen language")
            folder, players_file = first_battle(sim)
            first_allies = allies_box(sim)
            end_battle(sim, folder, players_file)
            first_battle_in_history(sim, 0)
            first_battle_in_session(sim)
            f1_between_battles(sim)
            folder, players_file = second_battle(sim)
            met_before_in_second_battle(sim, first_allies[0][3] if first_allies else 0)
            overlay_hotkeys(sim)
            streamer_hotkey(sim, players_file)
            end_battle(sim, folder, players_file)
            remembered_with_api_down(sim)
            failed_copy(sim)
            folder, players_file = both_flows_at_once(sim)
            end_battle(sim, folder, players_file)
            folder, players_file = hotkeys_during_slow_export(sim)
            end_battle(sim, folder, players_file)
            folder, players_file = tank_stats_battle(sim)
            end_battle(sim, folder, players_file)
            roster_at_once(sim)
            late_roster(sim)
            next_battle_during_slow_fetch(sim, "next-battle-control")
            next_battle_during_slow_fetch(sim, "slow-statistics", slow="statistics")
            next_battle_during_slow_fetch(sim, "stuck-data-file", slow="data file")
            failure_after_roster(sim)
            failure_causes(sim)
            check("program exited" not in sim.screen(), "quillfen.exe is still running")
            typed_replays_path(sim)
        except Exception:
            failures += 1
            traceback.print_exc()
    log("all checks passed" if not failures else "FAILED")
    log(f"console captures, screenshots and log.txt are in {out_dir}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
