#!/usr/bin/env python3
"""What a player sees of a build made with the default settings: no placeholder
contact on the start screen or the about screen, no update check sent anywhere,
and tester marks said to be off, with the reason, on the about screen and in
log.txt.

usage: default_build.py BUILD_DIR OUT_DIR

Runs quillfen.exe under Wine with only the publisher API pointed at the stand-in
(as on a player's machine: no manifest URL, no contact links, no tank-list base in
the environment). The build's own values come from its CMake cache: a placeholder
is never shown whatever they are, and what an unset value hides is checked only
where the build left it unset.
"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from sim import SimError, Simulator, check, log  # noqa: E402

RELEASE_SETTINGS = ("QUILLFEN_MANIFEST_URL", "QUILLFEN_CHANNEL_URL", "QUILLFEN_AUTHOR_TELEGRAM",
                    "QUILLFEN_AUTHOR_DISCORD", "QUILLFEN_TANKS_DB_BASE")
TESTER_MARKS_OFF = "Tester marks are off: no tank-list base is configured"


def cached_settings(build_dir):
    values = {}
    with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"(QUILLFEN_\w+):\w+=(.*)$", line.rstrip("\n"))
            if m:
                values[m.group(1)] = m.group(2)
    return values


class DefaultSettingsSimulator(Simulator):
    """The player's machine: the stand-in answers the publisher API only."""

    def program_env(self):
        base = self.api_base()
        return {"QUILLFEN_WG_API_BASE": base, "QUILLFEN_LESTA_API_BASE": base + "/lesta"}


def no_placeholder(text, where):
    check("example.invalid" not in text and "{telegram}" not in text and "{discord}" not in text,
          f"{where} shows no placeholder")


def main():
    build_dir, out_dir = sys.argv[1], sys.argv[2]
    cached = cached_settings(build_dir)
    unset = {n for n in RELEASE_SETTINGS if not cached.get(n)}
    log(f"settings left unset in this build: {sorted(unset)}")
    with DefaultSettingsSimulator(build_dir, out_dir, player_enters_id=True) as sim:
        sim.launch()
        sim.wait_for_text(" Українська", 60)
        sim.type_line("1")
        start = sim.wait_for_text("Run Quillfen", 60)
        sim.save_screen("default-start")
        no_placeholder(start, "the start screen")
        check("Author: Zorvik" in start, "the start screen names the author")
        if "QUILLFEN_CHANNEL_URL" in unset:
            check("Telegram channel:" not in start, "the start screen has no empty channel line")

        sim.type_line("4")
        sim.wait_for_log("Press Enter to continue...")
        about = sim.screen()
        sim.save_screen("default-about")
        no_placeholder(about, "the about screen")
        if {"QUILLFEN_AUTHOR_TELEGRAM", "QUILLFEN_AUTHOR_DISCORD"} <= unset:
            check("The mod is made by Zorvik." in about and "Telegram" not in about,
                  "the about screen names the author without contacts")
        if "QUILLFEN_TANKS_DB_BASE" in unset:
            check(TESTER_MARKS_OFF in about, "the about screen says tester marks are off and why")
        n = sim.count("Main menu:")
        sim.type_line("")
        sim.wait_for_log("Main menu:", after=n)

        sim.type_line("1")  # Run: client, region, then the id prompt, skipped
        sim.wait_for_log("Choose client type:")
        sim.type_line("1")
        sim.wait_for_log("Choose region:")
        sim.type_line("1")
        sim.wait_for_log("Application id (empty line: skip):", 30)
        sim.type_line("")
        sim.wait_for_log("Exit: Ctrl+C", 30)
        text = sim.log_text()
        if "QUILLFEN_TANKS_DB_BASE" in unset:
            check(TESTER_MARKS_OFF in text.split("Choose region:", 1)[1],
                  "log.txt says at Run that tester marks are off and why")
        no_placeholder(text, "log.txt")
        requests = sim.api_requests()
        check(not any("version" in r["path"] for r in requests),
              "the stand-in API was asked for no manifest")
        log(f"requests the stand-in API saw: {sorted({r['path'] for r in requests})}")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except SimError as e:
        print(f"FAILED: {e}", flush=True)
        sys.exit(1)
