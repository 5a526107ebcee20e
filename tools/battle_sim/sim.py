"""The battle simulator: runs the real quillfen.exe under Wine the way a player
would, and plays the game's side of a battle around it.

It owns everything it starts (a Wine prefix with its own wineserver, an Xvfb screen,
the stand-in publisher API, a private tmux server) and stops all of it again. Only
the Python 3 standard library and the Debian tools of scripts/setup.sh are used.

Key presses sent to Xvfb do not reach RegisterHotKey under Wine, so hotkeys are
pressed with tools/post_hotkey, which posts WM_HOTKEY to the program's main thread.
"""

import glob
import json
import mmap
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)

import finished_archive  # noqa: E402
import recording  # noqa: E402

# Hotkey ids of quillfen.exe and the (modifiers, virtual key) the system would pass.
HOTKEYS = {
    "F1": (1, 0, 0x70),
    "F2": (2, 0, 0x71),
    "F3": (1003, 0, 0x72),
    "F4": (1004, 0, 0x73),
    "Ctrl+-": (1005, 0x0002, 0xBD),
    "Ctrl+=": (1006, 0x0002, 0xBB),
    "F5": (1009, 0, 0x74),
}

OVERLAY_TITLES = ("Союзники", "Противники")


class SimError(AssertionError):
    pass


def log(msg):
    print(f"[sim {time.strftime('%H:%M:%S')}] {msg}", flush=True)


def check(condition, what):
    """Raises SimError naming `what` unless `condition` holds; logs it otherwise."""
    if not condition:
        raise SimError(f"check failed: {what}")
    log(f"ok: {what}")


class Simulator:
    """One quillfen.exe run with its surroundings.

    build_dir: the windows preset's build folder (bin/quillfen.exe, bin/post_hotkey.exe)
    out_dir:   where the console captures, screenshots and copies of log.txt go
    """

    def __init__(self, build_dir, out_dir, api_delay_ms=0,
                 api_script=os.path.join(ROOT, "tools", "standin_api", "standin_api.py"),
                 player_enters_id=False, api_rtt_ms=None, tools_bin=None):
        self.build_dir = os.path.abspath(build_dir)
        # With a round trip: the program reaches the stand-in over HTTPS through
        # the latency proxy, with a certificate of an authority that the Wine
        # prefix is made to trust (trust_root.exe from `tools_bin`).
        self.api_rtt_ms = api_rtt_ms
        self.tools_bin = os.path.abspath(tools_bin or os.path.join(self.build_dir, "bin"))
        self.proxy = None
        self.proxy_port = None
        self.out_dir = os.path.abspath(out_dir)
        self.api_delay_ms = api_delay_ms
        self.api_script = api_script
        self.prefix = os.path.join(self.build_dir, "battle-sim-prefix")
        self.tmux_socket = f"quillfen-sim-{os.getpid()}"
        self.xvfb = None
        self.display = None
        self.api = None
        self.api_port = None
        self.api_session = "sim"
        # True: as on a player's machine, no application id and no tank-list host
        # are configured; the player types the id and the tank data comes from the
        # publisher's encyclopedia. False: both come from the environment.
        self.player_enters_id = player_enters_id
        self.eight_bytes_at = None
        self.complete_at = None  # the data file holds the whole stream, roster included
        self.started = False
        # Recording folder -> (battle, data stream): what its finished archive holds.
        self.battles_by_folder = {}

    # ----- environment -------------------------------------------------------------

    def wine_env(self):
        env = dict(os.environ)
        env.update({
            "WINEPREFIX": self.prefix,
            "WINEARCH": "win64",
            "WINEDEBUG": env.get("WINEDEBUG", "-all"),
            "WINEDLLOVERRIDES": "mscoree=;mshtml=",
        })
        if self.display:
            env["DISPLAY"] = self.display
        return env

    def user_dir(self):
        users = os.path.join(self.prefix, "drive_c", "users")
        names = [n for n in os.listdir(users) if n.lower() not in ("public",)]
        if not names:
            raise SimError("the Wine prefix has no user folder")
        return os.path.join(users, names[0])

    @property
    def replays_dir(self):
        # Where the Wargaming client keeps its replays for the current user.
        return os.path.join(self.user_dir(), "AppData", "Local", "wotblitz", "DAVAProject",
                            "replays")

    @property
    def app_dir(self):
        return os.path.join(self.user_dir(), "AppData", "Local", "Quillfen")

    def start(self):
        os.makedirs(self.out_dir, exist_ok=True)
        self._start_xvfb()
        self._start_wine()
        self._start_api()
        # A first run with no settings and no replays, as on a new machine.
        shutil.rmtree(self.app_dir, ignore_errors=True)
        shutil.rmtree(os.path.dirname(os.path.dirname(self.replays_dir)), ignore_errors=True)
        os.makedirs(self.replays_dir)
        self.started = True

    def _start_xvfb(self):
        read_fd, write_fd = os.pipe()
        # The screen also lives in a file (XWD layout) that the timing probes read
        # directly: a screenshot program takes longer than the delays they measure.
        self.frame_dir = tempfile.mkdtemp(prefix="quillfen-sim-fb-")
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1920x1080x24", "-nolisten",
             "tcp", "-fbdir", self.frame_dir], pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_fd)
        with os.fdopen(read_fd) as f:
            number = f.readline().strip()
        if not number:
            raise SimError("Xvfb did not start")
        self.display = f":{number}"
        log(f"Xvfb on {self.display}")

    def _start_wine(self):
        env = self.wine_env()
        if not os.path.exists(os.path.join(self.prefix, "system.reg")):
            log(f"creating the Wine prefix {self.prefix} (once)")
            os.makedirs(self.prefix, exist_ok=True)
            subprocess.run(["wineboot", "-i"], env=env, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run(["wineserver", "-w"], env=env)
        subprocess.Popen(["wineserver", "-p"], env=env, stdin=subprocess.DEVNULL,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wine", "cmd", "/c", "exit"], env=env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _start_api(self):
        port_file = os.path.join(self.out_dir, "api.port")
        if os.path.exists(port_file):
            os.remove(port_file)
        command = [sys.executable, self.api_script, "--port-file", port_file]
        tls_port_file = os.path.join(self.out_dir, "api.port.tls")
        if self.api_rtt_ms is not None:
            ca_dir = os.path.join(self.out_dir, "ca")
            subprocess.run(["bash", os.path.join(ROOT, "tools", "latency_proxy", "make_ca.sh"),
                            ca_dir], check=True)
            self._trust(os.path.join(ca_dir, "ca.der"))
            command += ["--tls-cert", os.path.join(ca_dir, "server.pem"),
                        "--tls-key", os.path.join(ca_dir, "server.key"),
                        "--tls-port-file", tls_port_file]
        self.api = subprocess.Popen(
            command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.out_dir, "api.stderr"), "w"))
        for _ in range(100):
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.05)
        else:
            raise SimError("the stand-in API did not start")
        self.api_port = int(open(port_file).read().strip())
        log(f"stand-in API on 127.0.0.1:{self.api_port}")
        if self.api_rtt_ms is not None:
            self._start_proxy(int(open(tls_port_file).read().strip()))
        self.api_control("reset", {})
        self.set_api_delay(self.api_delay_ms)
        if self.player_enters_id:
            self.api_control("application_ids", {"valid": ["sim-app-1"]})

    def _trust(self, ca_der):
        tool = os.path.join(self.tools_bin, "trust_root.exe")
        # Wine's drive Z: is the Linux root.
        result = subprocess.run(["wine", tool, "Z:" + ca_der.replace("/", "\\")],
                                env=self.wine_env(), capture_output=True, text=True)
        if result.returncode != 0:
            raise SimError(f"could not trust the test authority: {result.stderr.strip()}")

    def _start_proxy(self, tls_port):
        port_file = os.path.join(self.out_dir, "proxy.port")
        if os.path.exists(port_file):
            os.remove(port_file)
        self.proxy = subprocess.Popen(
            [sys.executable, os.path.join(ROOT, "tools", "latency_proxy", "latency_proxy.py"),
             "--target-port", str(tls_port), "--rtt-ms", str(self.api_rtt_ms),
             "--port-file", port_file],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(port_file) and open(port_file).read().strip():
                break
            time.sleep(0.05)
        else:
            raise SimError("the latency proxy did not start")
        self.proxy_port = int(open(port_file).read().strip())
        log(f"latency proxy ({self.api_rtt_ms} ms round trip) on 127.0.0.1:{self.proxy_port}, "
            f"HTTPS to the stand-in's port {tls_port}")

    def api_base(self):
        if self.proxy_port is not None:
            return f"https://127.0.0.1:{self.proxy_port}/s/{self.api_session}"
        return f"http://127.0.0.1:{self.api_port}/s/{self.api_session}"

    def api_control(self, action, body=None):
        url = f"http://127.0.0.1:{self.api_port}/_control/{self.api_session}/{action}"
        data = None if body is None else json.dumps(body).encode()
        req = urllib.request.Request(url, data=data, method="POST" if data else "GET",
                                     headers={"Content-Type": "application/json"})
        with urllib.request.urlopen(req, timeout=5) as r:
            text = r.read().decode()
        return json.loads(text) if text.strip() else None

    def set_api_delay(self, ms):
        self.api_delay_ms = ms
        if ms:
            self.api_control("faults", {"faults": [{"kind": "slow", "ms": ms, "times": -1}]})

    def api_requests(self):
        return self.api_control("requests")

    def program_env(self):
        base = self.api_base()
        if self.player_enters_id:
            return {
                "QUILLFEN_WG_API_BASE": base,
                "QUILLFEN_LESTA_API_BASE": base + "/lesta",
                "QUILLFEN_MANIFEST_URL": base + "/version.json",
            }
        return {
            "QUILLFEN_WG_API_BASE": base,
            "QUILLFEN_LESTA_API_BASE": base,
            "QUILLFEN_WG_APPLICATION_IDS": "sim-app-1,sim-app-2",
            "QUILLFEN_LESTA_APPLICATION_IDS": "sim-app-3",
            "QUILLFEN_TANKS_DB_BASE": base + "/",
            "QUILLFEN_MANIFEST_URL": base + "/version.json",
        }

    # ----- the program in tmux -----------------------------------------------------

    def tmux(self, *args, check=True):
        return subprocess.run(["tmux", "-L", self.tmux_socket, *args], check=check,
                              capture_output=True, text=True)

    def launch(self, exe="quillfen.exe", session="sim"):
        """Starts the program in the tmux session `session`. The session "sim" stands
        for the program: starting it ends whatever this simulator ran before. Any
        other session runs beside it, as another console of the same Windows session
        (one wineserver)."""
        script = os.path.join(self.out_dir,
                              "run-program.sh" if session == "sim" else f"run-{session}.sh")
        env = self.wine_env()
        env.update(self.program_env())
        keep = ["WINEPREFIX", "WINEARCH", "WINEDEBUG", "WINEDLLOVERRIDES", "DISPLAY", "PATH",
                "HOME", "USER", "LANG"] + list(self.program_env())
        with open(script, "w") as f:
            f.write("#!/bin/sh\n")
            for k in keep:
                if k in env:
                    f.write(f"export {k}='{env[k]}'\n")
            f.write(f"cd '{os.path.join(self.build_dir, 'bin')}'\n")
            f.write(f"wine '{os.path.join(self.build_dir, 'bin', exe)}' some ignored arguments\n")
            f.write('echo "[sim] program exited with code $?"\n')
            f.write("sleep 100000\n")
        os.chmod(script, 0o755)
        if session == "sim":
            self.tmux("kill-server", check=False)
        # A server told to end a moment ago may still hold the socket and refuse the
        # new session; it is gone within a second or two even on a loaded machine.
        deadline = time.time() + 10
        while True:
            started = self.tmux("new-session", "-d", "-s", session, "-x", "200", "-y", "60",
                                script, check=False)
            if started.returncode == 0:
                break
            if time.time() > deadline:
                raise SimError(f"tmux could not start {exe}: {started.stderr.strip()}")
            time.sleep(0.2)
        log(f"{exe} started in tmux ({session})")

    def stop_program(self, timeout=15):
        """Closes quillfen.exe's console (the tmux session) and waits until the process
        has gone; a program that outlives its console is killed."""
        self.tmux("kill-server", check=False)
        deadline = time.time() + timeout
        while self.program_pids() and time.time() < deadline:
            time.sleep(0.2)
        for pid in self.program_pids():
            log(f"quillfen.exe (pid {pid}) outlived its console; killing it")
            os.kill(pid, signal.SIGKILL)
        log("quillfen.exe stopped")

    def windows_path(self, linux_path):
        """The path as the program inside the prefix sees it (drive C:)."""
        drive_c = os.path.join(self.prefix, "drive_c")
        rel = os.path.relpath(linux_path, drive_c)
        return "C:\\" + rel.replace("/", "\\")

    def screen(self, session="sim"):
        """The console as the user sees it, scroll-back included."""
        r = self.tmux("capture-pane", "-p", "-J", "-t", session, "-S", "-", "-E", "-", check=False)
        return r.stdout

    def save_screen(self, name, session="sim"):
        path = os.path.join(self.out_dir, f"{name}.console.txt")
        with open(path, "w") as f:
            f.write(self.screen(session))
        return path

    def wait_for(self, predicate, what, timeout=30.0, interval=0.1):
        deadline = time.time() + timeout
        while True:
            value = predicate()
            if value:
                return value
            if time.time() > deadline:
                self.save_screen("timeout")
                raise SimError(f"timed out after {timeout:.0f} s waiting for {what}")
            time.sleep(interval)

    def wait_for_text(self, text, timeout=30.0, after=0):
        """Waits until `text` appears on the console; `after` counts occurrences that
        were already there. Returns the screen."""
        def seen():
            s = self.screen()
            return s if s.count(text) > after else None
        return self.wait_for(seen, repr(text), timeout)

    def count(self, text):
        """Occurrences of text in log.txt, which only grows (the console is cleared
        between screens, so it cannot count)."""
        return self.log_text().count(text)

    def wait_for_log(self, text, timeout=30.0, after=0):
        """Waits until log.txt holds `text` more than `after` times."""
        return self.wait_for(lambda: self.log_text().count(text) > after and self.log_text(),
                             f"{text!r} in log.txt", timeout)

    def type_line(self, text):
        # The program prints a prompt just before it reads; keys that arrive before
        # Wine's console reads its terminal are echoed by the terminal and lost.
        time.sleep(0.3)
        if text:
            self.tmux("send-keys", "-t", "sim", "-l", text)
        self.tmux("send-keys", "-t", "sim", "Enter")

    def press(self, key):
        hotkey_id, modifiers, vk = HOTKEYS[key]
        r = subprocess.run(
            ["wine", os.path.join(self.build_dir, "bin", "post_hotkey.exe"), "quillfen.exe",
             str(hotkey_id), str(modifiers), str(vk)], env=self.wine_env(),
            stdin=subprocess.DEVNULL, capture_output=True, text=True)
        if r.returncode != 0:
            raise SimError(f"post_hotkey {key} failed: {r.stdout}{r.stderr}")
        log(f"pressed {key}")

    # ----- the game's side ---------------------------------------------------------

    def start_battle(self, battle, delay=0.05, data=None, ends=(1, 7, 64), background=True):
        """Creates the recording folder and writes data.wotreplay in pieces (in a
        background thread unless told otherwise). Returns the folder."""
        folder = os.path.join(self.replays_dir, recording.folder_name(battle.author))
        os.makedirs(folder)
        data = recording.stream(battle) if data is None else data
        self.eight_bytes_at = None
        self.complete_at = None

        def mark(t):
            self.eight_bytes_at = t

        def mark_complete(t):
            self.complete_at = t

        def write():
            recording.write_in_pieces(os.path.join(folder, "data.wotreplay"), data, ends, delay,
                                      mark, mark_complete)
        if background:
            t = threading.Thread(target=write, daemon=True)
            t.start()
            self.writer = t
        else:
            write()
        self.battles_by_folder[folder] = (battle, data)
        log(f"battle started: {os.path.basename(folder)}")
        return folder

    def fill_replays(self, count):
        """Puts `count` entries into the replays folder as years of play leave them:
        finished replays saved by the game (most of them), other files and folders,
        all written long ago. None is a recording folder of a battle. Returns the
        paths, for clear_replays()."""
        made = []
        old = time.time() - 400 * 86400
        for i in range(count):
            kind = i % 100
            if kind < 94:
                name = f"2024{1 + i % 12:02d}{1 + i % 28:02d}_{i % 24:02d}{i % 60:02d}_Tanker_{i}.wotbreplay"
            elif kind < 95:
                name = f"recording_Old_{i}.wotbreplay"  # a saved file with a recording's name
            elif kind < 98:
                name = f"notes_{i}.txt"
            else:
                name = f"folder_{i}"
            path = os.path.join(self.replays_dir, name)
            if name.startswith("folder_"):
                os.mkdir(path)
            else:
                with open(path, "wb") as f:
                    f.write(b"PK\x03\x04" + b"\x00" * 60)
            os.utime(path, (old, old))
            made.append(path)
        log(f"replays folder filled with {count} old entries")
        return made

    def clear_replays(self, made):
        for path in made:
            if os.path.isdir(path):
                os.rmdir(path)
            else:
                os.remove(path)
        log(f"{len(made)} old entries removed from the replays folder")

    def end_battle(self, folder):
        """As the game ends a battle: the recording folder goes, and a finished
        replay archive of the battle stays in the replays folder."""
        shutil.rmtree(folder)
        battle, data = self.battles_by_folder.pop(folder, (None, None))
        if battle is not None:
            path = finished_archive.leave_archive(self.replays_dir, battle, data)
            log(f"battle ended (recording removed, {os.path.basename(path)} left)")
        else:
            log("battle ended (recording removed)")

    # ----- what the program left behind ----------------------------------------------

    def players_files(self):
        return sorted(glob.glob(os.path.join(self.app_dir, "players_*.json")))

    def read_players(self, path):
        with open(path, "rb") as f:
            return json.loads(f.read().decode("utf-8"))

    def log_text(self):
        try:
            with open(os.path.join(self.app_dir, "log.txt"), "rb") as f:
                return f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return ""

    def config(self):
        try:
            with open(os.path.join(self.app_dir, "config.json"), "rb") as f:
                return json.loads(f.read().decode("utf-8"))
        except (FileNotFoundError, ValueError):
            return {}

    def save_log(self, name="log"):
        path = os.path.join(self.out_dir, f"{name}.txt")
        with open(path, "w") as f:
            f.write(self.log_text())
        return path

    def windows(self):
        """Top-level X windows by title: {title: (x, y, width, height)} for the mapped
        windows whose title is one of the overlay's."""
        return dict(self.overlay_window_boxes())

    def overlay_window_boxes(self):
        """Every mapped overlay window as (title, box), duplicates included: a stale
        window left behind by a restart shows up here, not in windows()."""
        r = subprocess.run(["xwininfo", "-root", "-tree", "-display", self.display],
                           capture_output=True, text=True)
        boxes = []
        for line in r.stdout.splitlines():
            m = re.search(r'"([^"]*)".*?(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s+\+(-?\d+)\+(-?\d+)', line)
            if m and m.group(1) in OVERLAY_TITLES and int(m.group(2)) > 1 and int(m.group(3)) > 1:
                boxes.append((m.group(1), (int(m.group(6)), int(m.group(7)), int(m.group(2)),
                                           int(m.group(3)))))
        return boxes

    def viewable_overlay_windows(self):
        """How many overlay windows are mapped and viewable (a hidden overlay's are not)."""
        count = 0
        for wid in self.window_ids():
            r = subprocess.run(["xwininfo", "-id", wid, "-display", self.display],
                               capture_output=True, text=True)
            if "Map State: IsViewable" in r.stdout:
                count += 1
        return count

    def window_ids(self):
        """X window ids of the mapped overlay windows; a restarted overlay has new ones."""
        r = subprocess.run(["xwininfo", "-root", "-tree", "-display", self.display],
                           capture_output=True, text=True)
        ids = set()
        for line in r.stdout.splitlines():
            m = re.match(r'\s*(0x[0-9a-f]+) "([^"]*)"', line)
            if m and m.group(2) in OVERLAY_TITLES:
                ids.add(m.group(1))
        return ids

    def screenshot(self, name):
        path = os.path.join(self.out_dir, f"{name}.png")
        subprocess.run(["import", "-display", self.display, "-window", "root", path], check=True,
                       capture_output=True)
        return path

    def region_colours(self, path, box):
        """Number of distinct colours in a box of a screenshot (a blank area has 1)."""
        x, y, w, h = box
        r = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-format",
                            "%k", "info:"], capture_output=True, text=True)
        return self._imagemagick_number(r, "count the colours of", path)

    def frame_rows(self, box):
        """The pixels of a box of the screen as it is now, straight from Xvfb's frame
        buffer file: one bytes object per row, 4 bytes (B, G, R, unused) a pixel."""
        x, y, w, h = box
        with open(os.path.join(self.frame_dir, "Xvfb_screen0"), "rb") as f:
            with mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as frame:
                header = struct.unpack(">25I", frame[:100])
                size, width, height = header[0], header[4], header[5]
                line, colours = header[12], header[19]
                start = size + 12 * colours
                x0, x1 = max(0, x), min(width, x + w)
                return [frame[start + row * line + 4 * x0:start + row * line + 4 * x1]
                        for row in range(max(0, y), min(height, y + h))]

    def frame_colours(self, box):
        """Distinct colours in a box of the screen now (a blank area has 1)."""
        seen = set()
        for row in self.frame_rows(box):
            seen.update(v & 0xFFFFFF for v in memoryview(row).cast("I"))
        return len(seen)

    def frame_pixels(self, box, rgb, tolerance=0):
        """Pixels of colour rgb (each channel within `tolerance`) in a box of the
        screen now."""
        if tolerance == 0:
            wanted = rgb[0] << 16 | rgb[1] << 8 | rgb[2]
            return sum(1 for row in self.frame_rows(box) for v in memoryview(row).cast("I")
                       if v & 0xFFFFFF == wanted)
        r, g, b = rgb
        return sum(1 for row in self.frame_rows(box) for v in memoryview(row).cast("I")
                   if abs((v >> 16 & 0xFF) - r) <= tolerance and
                   abs((v >> 8 & 0xFF) - g) <= tolerance and abs((v & 0xFF) - b) <= tolerance)

    def colour_pixels(self, path, box, rgb, fuzz_percent=12):
        """Pixels of a box of a screenshot within fuzz_percent of the colour rgb."""
        x, y, w, h = box
        colour = "rgb({},{},{})".format(*rgb)
        r = subprocess.run(["convert", path, "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                            "-fuzz", f"{fuzz_percent}%", "-fill", "black", "+opaque", colour,
                            "-fill", "white", "-opaque", colour, "-format", "%[fx:round(mean*w*h)]",
                            "info:"], capture_output=True, text=True)
        return self._imagemagick_number(r, "count the pixels of", path)

    @staticmethod
    def _imagemagick_number(result, what, path):
        """The number ImageMagick printed; a failed run raises, so that a check of
        "no pixels of that colour" cannot pass on a missing or broken screenshot."""
        try:
            if result.returncode == 0:
                return int(float(result.stdout.strip()))
        except ValueError:
            pass
        raise SimError(f"ImageMagick could not {what} {path}: {result.stderr.strip()}")

    # ----- measurements ----------------------------------------------------------------

    def program_pids(self):
        """Linux pids of the quillfen.exe processes of this simulator's prefix."""
        pids = []
        for d in os.listdir("/proc"):
            if not d.isdigit():
                continue
            try:
                with open(f"/proc/{d}/cmdline", "rb") as f:
                    cmd = f.read()
                if b"quillfen.exe" not in cmd or b"post_hotkey" in cmd:
                    continue
                with open(f"/proc/{d}/environ", "rb") as f:
                    env = f.read()
            except OSError:
                continue
            if f"WINEPREFIX={self.prefix}".encode() in env.split(b"\0"):
                pids.append(int(d))
        return pids

    def cpu_seconds(self):
        total = 0.0
        tick = os.sysconf("SC_CLK_TCK")
        for pid in self.program_pids():
            try:
                with open(f"/proc/{pid}/stat") as f:
                    fields = f.read().rsplit(")", 1)[1].split()
                total += (int(fields[11]) + int(fields[12])) / tick
            except OSError:
                pass
        return total

    def peak_memory_kib(self):
        peak = 0
        for pid in self.program_pids():
            try:
                with open(f"/proc/{pid}/status") as f:
                    for line in f:
                        if line.startswith("VmHWM:"):
                            peak = max(peak, int(line.split()[1]))
            except OSError:
                pass
        return peak

    # ----- shutting down -----------------------------------------------------------------

    def stop(self):
        if self.started:
            try:
                self.save_screen("final")
                self.save_log("log")
            except Exception as e:  # keep stopping whatever failed
                log(f"could not save the final console: {e}")
        self.tmux("kill-server", check=False)
        if os.path.exists(os.path.join(self.prefix, "system.reg")):
            subprocess.run(["wineserver", "-k"], env=self.wine_env(), capture_output=True)
        for name in ("proxy", "api"):
            process = getattr(self, name)
            if process:
                process.terminate()
                process.wait(timeout=5)
                setattr(self, name, None)
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait(timeout=5)
            self.xvfb = None
            shutil.rmtree(self.frame_dir, ignore_errors=True)

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.stop()
            raise
        return self

    def __exit__(self, *exc):
        self.stop()
        return False


# ----- a user's answers to the program's screens ---------------------------------------

def answer_first_start(sim, language="1", region="1", client="1"):
    """From a fresh start to monitoring: language, main menu "Run", client type and,
    for the Wargaming clients, the region. Returns when the hotkey hints are shown."""
    sim.wait_for_text(" Українська", 60)        # the language menu (fixed row texts)
    sim.type_line(language)
    sim.wait_for_log("Main menu:", 60)          # the main menu, now in English
    sim.type_line("1")
    sim.wait_for_log("Choose client type:")
    sim.type_line(client)
    if client in ("1", "2"):
        sim.wait_for_log("Choose region:")
        sim.type_line(region)
    sim.wait_for_log("Exit: Ctrl+C", 30)
