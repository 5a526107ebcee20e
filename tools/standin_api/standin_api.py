#!/usr/bin/env python3
"""A stand-in for the publishers' public web API, for tests and demonstrations.

Serves on 127.0.0.1 (port 0 by default, so the system picks a free one):

  /wotb/account/info/?application_id=..&account_id=1,2     account statistics
  /wotb/account/tankstats/?application_id=..&account_id=..&tank_id=..
  /wotb/encyclopedia/vehicles/?application_id=..[&tank_id=..][&fields=..]
                                                          the tank encyclopedia
  .../tanks_wargaming.json  .../tanks_lesta.json               the two tank lists
  /version.json                                               the version manifest
  /redirect?to=/path                                          a 302 to /path

in the publishers' answer shapes ({"status":"ok","meta":{"count":n},"data":{...}}).

Every path may be prefixed with /s/<session>/: each session has its own accounts,
lists, faults and request record, so tests running in parallel do not meet. A path
without the prefix uses the session "default". After the session prefix, /lesta
marks a request to the Lesta API (point QUILLFEN_LESTA_API_BASE there): the
encyclopedia then serves the Lesta vehicles; everything else is the same.

Control requests go to /_control/<session>/<action> (POST with a JSON body, or GET):

  reset                      forget everything of the session
  accounts                   {"<account_id>": value}: value is served as is under
                             data (an object, null, or anything else)
  unknown_accounts           {"mode": "synthetic" | "null" | "absent"}: accounts not
                             set above get a generated record (default), null, or
                             no member at all
  tankstats                  {"<tank_id>": {"<account_id>": value}}; unset accounts
                             are null
  tank_list/wargaming        the raw body of tanks_wargaming.json (any text)
  tank_list/lesta            the raw body of tanks_lesta.json
  encyclopedia/wargaming     {"<tank_id>": {"name":..,"tier":..,"type":..,...}}: the
  encyclopedia/lesta         vehicles of the encyclopedia (fields filter them)
  application_ids            {"valid": ["id", ...]}: only these ids are accepted;
                             any other gets INVALID_APPLICATION_ID (407). Without
                             this control every non-empty id is accepted
  manifest                   the raw body of version.json
  rate_limit                 {"per_second": N, "refuse": true, "window_ms": 1000}:
                             like the publishers, refuse an API request
                             (REQUEST_LIMIT_EXCEEDED, 407) when N requests with the
                             same application id arrived in the window (one second
                             unless given) before it; refused requests count too.
                             Either way the record marks such requests "limited";
                             with "refuse": false they are answered normally.
                             N = 0 or no body: no limit (the default)
  faults                     {"faults": [fault, ...]}: queued; each request takes the
                             first fault whose "path" (default "/") starts its path
  requests                   GET: the session's requests so far, oldest first
  idle_close                 {"ms": N}: a connection that carried a request of the
                             session is closed after N ms without another (instead
                             of --idle-close); 0 or no body: the server's default

A fault is an object with "kind" and optional "path", "query" (query parameters
the request must have, e.g. {"tank_id": "7"}) and "times" (default 1; -1 forever):
  {"kind": "status", "code": 502}                 that status, a short text body
  {"kind": "non_json"}                            200 with an HTML body
  {"kind": "api_error", "code": 407, "message": "INVALID_APPLICATION_ID"}
  {"kind": "status_value", "value": <json>}       200 whose "status" member is value
  {"kind": "body", "body": "...", "body_hex": "..", "content_type": ".."}
  {"kind": "slow", "ms": 500}                     the normal answer, late
  {"kind": "pass"}                                the normal answer (to skip a request)
  {"kind": "timeout", "seconds": 30}              no answer at all for that long
  {"kind": "drop"}                                close the connection unanswered (on a
                                                  kept-alive connection the fault stays
                                                  for the client's second try on a new one)
  {"kind": "close_reused"}                        close it unanswered when it already
                                                  carried a request (what a client meets
                                                  when the server closed its idle
                                                  connection as the request went out);
                                                  a new connection's request passes
  {"kind": "huge", "bytes": N, "chunk_delay_ms": 0}   200 with an endless-looking body
  {"kind": "redirect", "location": "/..."}        a 302

/_control/shutdown stops the server.

With --tls-cert and --tls-key the same API is also served over HTTPS on a second
port (written to --tls-port-file). Tests use it with a self-signed certificate to
check that clients refuse servers they cannot verify.

A HEAD request to any path is answered 200 with no body (a client opening its
connection ahead); it is recorded with "method": "HEAD" and takes no fault.

A connection that carries no request for --idle-close seconds (default 60) is
closed, as the publishers' servers close idle kept-alive connections.

usage: standin_api.py [--port N] [--port-file FILE] [--idle-exit SECONDS] [--verbose]
                      [--idle-close SECONDS]
                      [--tls-cert PEM --tls-key PEM [--tls-port-file FILE]]
"""

import argparse
import json
import os
import signal
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, unquote, urlsplit

DEFAULT_TANKS_WARGAMING = {
    "1": {"level": 1, "short": "MS-1", "class": "lightTank"},
    "2561": {"level": 10, "short": "T-62A", "class": "mediumTank"},
    "6929": {"level": 10, "short": "IS-7", "class": "heavyTank"},
    "64001": {"level": 8, "short": "Test Proto", "class": "heavyTank", "testTank": True},
}
DEFAULT_TANKS_LESTA = {
    "1": {"level": 1, "short": "МС-1", "class": "lightTank"},
    "2561": {"level": 10, "short": "Т-62А", "class": "mediumTank"},
    "64257": {"level": 9, "short": "Опытный", "class": "AT-SPG", "testTank": True},
}
DEFAULT_ENCYCLOPEDIA_WARGAMING = {
    "1": {"tank_id": 1, "name": "MS-1", "tier": 1, "type": "lightTank", "nation": "ussr",
          "is_premium": False},
    "2561": {"tank_id": 2561, "name": "T-62A", "tier": 10, "type": "mediumTank",
             "nation": "ussr", "is_premium": False},
    "6929": {"tank_id": 6929, "name": "IS-7", "tier": 10, "type": "heavyTank",
             "nation": "ussr", "is_premium": False},
    "64001": {"tank_id": 64001, "name": "Test Proto", "tier": 8, "type": "heavyTank",
              "nation": "ussr", "is_premium": True},
}
DEFAULT_ENCYCLOPEDIA_LESTA = {
    "1": {"tank_id": 1, "name": "МС-1", "tier": 1, "type": "lightTank", "nation": "ussr",
          "is_premium": False},
    "2561": {"tank_id": 2561, "name": "Т-62А", "tier": 10, "type": "mediumTank",
             "nation": "ussr", "is_premium": False},
    "64257": {"tank_id": 64257, "name": "Опытный", "tier": 9, "type": "AT-SPG",
              "nation": "ussr", "is_premium": True},
}
DEFAULT_MANIFEST = {
    "version": "1.7.0",
    "download_url": "https://example.invalid/quillfen/releases",
    "changelog_en": "",
    "nick_replacements": {"wg": [], "lesta": []},
    "blocked_users": {"wg": [], "lesta": []},
}


def synthetic_account(account_id):
    """A plausible, deterministic record for an account nobody configured."""
    battles = 100 + account_id % 9000
    wins = battles * (40 + account_id % 25) // 100
    damage = battles * (700 + account_id % 1600)
    return {
        "account_id": account_id,
        "nickname": "player_%d" % account_id,
        "created_at": 1400000000 + account_id % 100000,
        "last_battle_time": 1700000000,
        "statistics": {
            "all": {
                "battles": battles,
                "wins": wins,
                "losses": battles - wins,
                "damage_dealt": damage,
                "frags": battles // 2,
                "spotted": battles // 3,
            },
            "frags": None,
        },
    }


class Session:
    def __init__(self):
        self.accounts = {}
        self.unknown_mode = "synthetic"
        self.tankstats = {}
        self.tank_lists = {
            "wargaming": json.dumps(DEFAULT_TANKS_WARGAMING, ensure_ascii=False),
            "lesta": json.dumps(DEFAULT_TANKS_LESTA, ensure_ascii=False),
        }
        self.encyclopedia = {
            "wargaming": json.loads(json.dumps(DEFAULT_ENCYCLOPEDIA_WARGAMING)),
            "lesta": json.loads(json.dumps(DEFAULT_ENCYCLOPEDIA_LESTA)),
        }
        self.valid_ids = None  # None: every non-empty id is accepted
        self.manifest = json.dumps(DEFAULT_MANIFEST)
        self.faults = []
        self.requests = []
        self.idle_close_ms = 0  # 0: the server's --idle-close
        self.per_second = 0  # 0: no request limit
        self.refuse_over_limit = True
        self.window = 1.0    # seconds over which per_second requests are counted
        self.arrivals = {}   # application id -> arrival times within the window


class State:
    def __init__(self):
        self.lock = threading.Lock()
        self.sessions = {}
        self.last_activity = time.monotonic()
        self.stopping = threading.Event()

    def session(self, name):
        # Callers hold self.lock.
        if name not in self.sessions:
            self.sessions[name] = Session()
        return self.sessions[name]


STATE = State()


def take_fault(session, path, params):
    for fault in session.faults:
        if not path.startswith(fault.get("path", "/")):
            continue
        if any(params.get(k) != v for k, v in fault.get("query", {}).items()):
            continue
        times = fault.get("times", 1)
        if times == 0:
            continue
        if times > 0:
            fault["times"] = times - 1
        taken = dict(fault)
        taken["_stored"] = fault
        return taken
    return None


def over_limit(session, path, params, now):
    """Records an API request's arrival; True when it breaks the per-id limit."""
    if not session.per_second or not path.startswith("/wotb/"):
        return False
    recent = [t for t in session.arrivals.get(params.get("application_id", ""), [])
              if now - t < session.window]
    recent.append(now)
    session.arrivals[params.get("application_id", "")] = recent
    return len(recent) > session.per_second


def split_ids(text):
    ids = []
    for part in text.split(","):
        part = part.strip()
        if part:
            ids.append(part)
    return ids


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "StandinApi/1.0"
    # Headers and body go out in separate writes; with Nagle's algorithm the body
    # of every answer after the first on a kept-alive connection would wait for
    # the client's delayed acknowledgement (40 ms on Linux), which no real API
    # server adds.
    disable_nagle_algorithm = True
    verbose = False
    requests_served = 0  # on this connection, before the one being answered

    def log_message(self, fmt, *args):
        if self.verbose:
            sys.stderr.write("standin_api: " + (fmt % args) + "\n")

    # -- answers -----------------------------------------------------------------

    def send_bytes(self, status, body, content_type="application/json; charset=utf-8",
                   extra_headers=()):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra_headers:
            self.send_header(name, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def send_json(self, value, status=200):
        self.send_bytes(status, json.dumps(value, ensure_ascii=False).encode("utf-8"))

    def send_text(self, text, status=200, content_type="application/json; charset=utf-8"):
        self.send_bytes(status, text.encode("utf-8"), content_type)

    # -- dispatch ----------------------------------------------------------------

    def do_GET(self):
        self.handle_any(b"")

    def do_HEAD(self):
        # What a client sends to open its connection ahead of the requests (no API
        # request: it takes no fault and counts against no limit). Recorded, so
        # that a test sees the connection it arrived on.
        STATE.last_activity = time.monotonic()
        with STATE.lock:
            name = "default"
            if self.path.startswith("/s/"):
                name = self.path[3:].split("/", 1)[0]
            STATE.session(name).requests.append({
                "method": "HEAD", "path": urlsplit(self.path).path, "query": "", "params": {},
                "user_agent": self.headers.get("User-Agent"),
                "client_port": self.client_address[1], "time": time.time(), "limited": False})
        self.send_response(200)
        self.send_header("Content-Length", "0")
        self.end_headers()
        self.requests_served += 1

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length > 0 else b""
        self.handle_any(body)

    def handle_any(self, body):
        STATE.last_activity = time.monotonic()
        parts = urlsplit(self.path)
        path = parts.path
        if path.startswith("/_control/"):
            self.handle_control(path[len("/_control/"):], body)
            return
        session_name = "default"
        if path.startswith("/s/"):
            rest = path[3:]
            slash = rest.find("/")
            if slash < 0:
                self.send_text("no such path", 404, "text/plain")
                return
            session_name, path = rest[:slash], rest[slash:]
        publisher = "wargaming"
        if path.startswith("/lesta/"):
            publisher, path = "lesta", path[len("/lesta"):]
        params = dict(parse_qsl(parts.query, keep_blank_values=True))
        with STATE.lock:
            session = STATE.session(session_name)
            now = time.monotonic()
            limited = over_limit(session, path, params, now)
            record = {
                "method": self.command,
                "path": path,
                "query": parts.query,
                "params": params,
                "user_agent": self.headers.get("User-Agent"),
                "client_port": self.client_address[1],
                "headers": {k: v for k, v in self.headers.items()},
                "time": time.time(),
                "limited": limited,
            }
            session.requests.append(record)
            fault = take_fault(session, path, params)
            if (fault is not None and fault.get("kind") == "drop" and self.requests_served > 0
                    and fault["_stored"].get("times", -1) >= 0):
                # A request dropped on a kept-alive connection is sent again on a new
                # one; the server that never answers it drops that too.
                fault["_stored"]["times"] = fault["_stored"].get("times", 1) + 1
            idle_close_ms = session.idle_close_ms
        try:
            if fault is not None and self.apply_fault(fault):
                return
            if limited and session.refuse_over_limit:
                self.send_json(self.bad_parameter("application_id", params.get("application_id"),
                                                  407, "REQUEST_LIMIT_EXCEEDED"))
                return
            self.answer(session_name, path, params, publisher)
        finally:
            with STATE.lock:
                record["answered"] = time.time()  # when the answer was out (or given up)
            self.requests_served += 1
            if idle_close_ms and not self.close_connection:
                self.connection.settimeout(idle_close_ms / 1000.0)

    def apply_fault(self, fault):
        """Answers with the fault; False when the normal answer should follow."""
        kind = fault.get("kind")
        if kind == "status":
            code = int(fault.get("code", 500))
            self.send_text(fault.get("body", "stand-in fault %d" % code), code, "text/plain")
        elif kind == "non_json":
            self.send_text("<html><body>502 Bad Gateway</body></html>", 200, "text/html")
        elif kind == "api_error":
            error = {"field": fault.get("field", "application_id"),
                     "message": fault.get("message", "INVALID_APPLICATION_ID"),
                     "code": fault.get("code", 407),
                     "value": fault.get("value", "")}
            if fault.get("error", True) is False:
                self.send_json({"status": "error"})
            else:
                self.send_json({"status": "error", "error": error})
        elif kind == "status_value":
            self.send_json({"status": fault.get("value"), "meta": {"count": 0}, "data": {}})
        elif kind == "body":
            if "body_hex" in fault:
                data = bytes.fromhex(fault["body_hex"])
            else:
                data = fault.get("body", "").encode("utf-8")
            self.send_bytes(int(fault.get("code", 200)), data,
                            fault.get("content_type", "application/json"))
        elif kind == "pass":
            return False
        elif kind == "slow":
            self.wait(fault.get("ms", 500) / 1000.0)
            return False
        elif kind == "timeout":
            self.wait(float(fault.get("seconds", 30)))
            self.close_connection = True
        elif kind == "close_reused":
            if self.requests_served == 0:
                return False
            self.close_connection = True
            return True
        elif kind == "drop":
            self.close_connection = True
        elif kind == "huge":
            self.send_huge(int(fault.get("bytes", 1 << 30)), fault.get("chunk_delay_ms", 0))
        elif kind == "redirect":
            self.send_bytes(302, b"", "text/plain",
                            [("Location", fault.get("location", "/version.json"))])
        else:
            self.send_text("unknown fault kind", 500, "text/plain")
        return True

    def wait(self, seconds):
        STATE.stopping.wait(seconds)

    def send_huge(self, size, chunk_delay_ms):
        self.send_response(200)
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(size))
        self.end_headers()
        chunk = b'{"status":"ok","data":{' + b" " * (65536 - 23)
        sent = 0
        try:
            while sent < size and not STATE.stopping.is_set():
                piece = chunk[: min(len(chunk), size - sent)]
                self.wfile.write(piece)
                sent += len(piece)
                if chunk_delay_ms:
                    time.sleep(chunk_delay_ms / 1000.0)
        except OSError:
            pass  # the client gave up, which is what this fault is for
        self.close_connection = True

    def answer(self, session_name, path, params, publisher="wargaming"):
        with STATE.lock:
            session = STATE.session(session_name)
            if path.endswith("/tanks_wargaming.json"):
                text = session.tank_lists["wargaming"]
            elif path.endswith("/tanks_lesta.json"):
                text = session.tank_lists["lesta"]
            elif path == "/version.json":
                text = session.manifest
            elif path == "/wotb/account/info/":
                text = json.dumps(self.account_info(session, params), ensure_ascii=False)
            elif path == "/wotb/account/tankstats/":
                text = json.dumps(self.tank_stats(session, params), ensure_ascii=False)
            elif path == "/wotb/encyclopedia/vehicles/":
                text = json.dumps(self.vehicles(session, params, publisher), ensure_ascii=False)
            elif path == "/redirect":
                text = None
            else:
                self.send_text("not found", 404, "text/plain")
                return
        if text is None:
            target = params.get("to", "/version.json")
            if session_name != "default":
                target = "/s/%s%s" % (session_name, target)
            self.send_bytes(302, b"", "text/plain", [("Location", target)])
            return
        self.send_text(text)

    @staticmethod
    def bad_parameter(field, value, code=407, message=None):
        return {"status": "error",
                "error": {"field": field, "message": message or ("INVALID_" + field.upper()),
                          "code": code, "value": value}}

    @classmethod
    def id_refusal(cls, session, params):
        """The publishers' error answer for a missing or unknown id, else None."""
        application_id = params.get("application_id")
        if not application_id:
            return cls.bad_parameter("application_id", None, 402, "APPLICATION_ID_NOT_SPECIFIED")
        if session.valid_ids is not None and application_id not in session.valid_ids:
            return cls.bad_parameter("application_id", application_id)
        return None

    def vehicles(self, session, params, publisher):
        refusal = self.id_refusal(session, params)
        if refusal:
            return refusal
        vehicles = session.encyclopedia[publisher]
        wanted = split_ids(params.get("tank_id", ""))
        fields = split_ids(params.get("fields", ""))
        data = {}
        for key, value in vehicles.items():
            if wanted and key not in wanted:
                continue
            if isinstance(value, dict) and fields:
                value = {k: v for k, v in value.items() if k in fields}
            data[key] = value
        for key in wanted:
            data.setdefault(key, None)
        return {"status": "ok", "meta": {"count": len(data)}, "data": data}

    def account_info(self, session, params):
        refusal = self.id_refusal(session, params)
        if refusal:
            return refusal
        data = {}
        for text in split_ids(params.get("account_id", "")):
            if text in session.accounts:
                data[text] = session.accounts[text]
            elif session.unknown_mode == "null" or not text.isdigit():
                data[text] = None
            elif session.unknown_mode == "synthetic":
                data[text] = synthetic_account(int(text))
        return {"status": "ok", "meta": {"count": len(data)}, "data": data}

    def tank_stats(self, session, params):
        refusal = self.id_refusal(session, params)
        if refusal:
            return refusal
        tank = params.get("tank_id", "")
        per_tank = session.tankstats.get(tank, {})
        data = {}
        for text in split_ids(params.get("account_id", "")):
            data[text] = per_tank.get(text)
        return {"status": "ok", "meta": {"count": len(data)}, "data": data}

    # -- control -----------------------------------------------------------------

    def handle_control(self, rest, body):
        if rest == "shutdown":
            self.send_json({"ok": True})
            STATE.stopping.set()
            return
        session_name, _, action = rest.partition("/")
        session_name = unquote(session_name)
        try:
            value = json.loads(body.decode("utf-8")) if body and not action.startswith(
                ("tank_list/", "manifest")) else None
        except ValueError:
            self.send_json({"ok": False, "error": "body is not JSON"}, 400)
            return
        with STATE.lock:
            session = STATE.session(session_name)
            if action == "reset":
                STATE.sessions[session_name] = Session()
            elif action == "accounts":
                session.accounts.update({str(k): v for k, v in (value or {}).items()})
            elif action == "unknown_accounts":
                session.unknown_mode = (value or {}).get("mode", "synthetic")
            elif action == "tankstats":
                for tank, accounts in (value or {}).items():
                    session.tankstats.setdefault(str(tank), {}).update(
                        {str(k): v for k, v in accounts.items()})
            elif action in ("tank_list/wargaming", "tank_list/lesta"):
                session.tank_lists[action.split("/")[1]] = body.decode("utf-8", "replace")
            elif action in ("encyclopedia/wargaming", "encyclopedia/lesta"):
                session.encyclopedia[action.split("/")[1]] = value or {}
            elif action == "application_ids":
                session.valid_ids = (value or {}).get("valid")
            elif action == "rate_limit":
                session.per_second = int((value or {}).get("per_second", 0))
                session.refuse_over_limit = bool((value or {}).get("refuse", True))
                session.window = float((value or {}).get("window_ms", 1000)) / 1000.0
                session.arrivals = {}
            elif action == "idle_close":
                session.idle_close_ms = float((value or {}).get("ms", 0))
            elif action == "manifest":
                session.manifest = body.decode("utf-8", "replace")
            elif action == "faults":
                session.faults.extend((value or {}).get("faults", []))
            elif action == "requests":
                requests = list(session.requests)
                answer = json.dumps(requests, ensure_ascii=False)
            else:
                self.send_json({"ok": False, "error": "unknown action " + action}, 404)
                return
        if action == "requests":
            self.send_text(answer)
        else:
            self.send_json({"ok": True})


class Server(ThreadingHTTPServer):
    # An export opens up to eight connections at once, and more run in parallel
    # tests; the default backlog of 5 would drop connection attempts, which the
    # client's kernel retries only after a second.
    request_queue_size = 128
    daemon_threads = True
    tls = None  # an ssl.SSLContext: this server speaks HTTPS

    def finish_request(self, request, client_address):
        # The TLS handshake runs on the connection's own thread: done in accept it
        # would hold every other new connection behind a slow one.
        if self.tls is not None:
            try:
                request.settimeout(Handler.timeout)
                request = self.tls.wrap_socket(request, server_side=True)
            except (OSError, ssl.SSLError):
                return
        super().finish_request(request, client_address)


def write_port_file(path, port):
    tmp = path + ".tmp"
    with open(tmp, "w") as out:
        out.write("%d\n" % port)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description="Stand-in publisher API on 127.0.0.1")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--idle-exit", type=float, default=0,
                        help="stop after this many seconds without a request (0: never)")
    parser.add_argument("--verbose", action="store_true")
    parser.add_argument("--tls-cert")
    parser.add_argument("--tls-key")
    parser.add_argument("--tls-port-file")
    parser.add_argument("--idle-close", type=float, default=60,
                        help="close a kept-alive connection after this many seconds without "
                             "a request, as real servers do (0: never)")
    args = parser.parse_args()

    Handler.verbose = args.verbose
    # The socket time-out ends the wait for a connection's next request.
    Handler.timeout = args.idle_close or None
    server = Server(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    port = server.server_address[1]
    servers = [server]
    if args.tls_cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls_cert, args.tls_key)
        tls_server = Server(("127.0.0.1", 0), Handler)
        tls_server.daemon_threads = True
        tls_server.tls = context
        servers.append(tls_server)
        if args.tls_port_file:
            write_port_file(args.tls_port_file, tls_server.server_address[1])
        print("standin_api (TLS) listening on 127.0.0.1:%d" % tls_server.server_address[1],
              flush=True)
    # The plain port file is written last: once it exists, everything is up.
    if args.port_file:
        write_port_file(args.port_file, port)
    print("standin_api listening on 127.0.0.1:%d" % port, flush=True)

    signal.signal(signal.SIGTERM, lambda *_: STATE.stopping.set())
    signal.signal(signal.SIGINT, lambda *_: STATE.stopping.set())
    for each in servers:
        threading.Thread(target=each.serve_forever, daemon=True).start()
    while not STATE.stopping.wait(0.5):
        if args.idle_exit and time.monotonic() - STATE.last_activity > args.idle_exit:
            break
    STATE.stopping.set()
    for each in servers:
        each.shutdown()
        each.server_close()
    for path in (args.port_file, args.tls_port_file):
        if path:
            try:
                os.remove(path)
            except OSError:
                pass


if __name__ == "__main__":
    main()
