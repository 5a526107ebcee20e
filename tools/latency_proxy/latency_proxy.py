#!/usr/bin/env python3
"""A TCP relay that puts an internet's round trip between a client and a server.

Every byte is held for half the round trip in each direction, so an exchange of
request and answer costs one round trip. A new connection's first bytes from the
client are held one round trip more: on a real network the TCP handshake takes
that round trip before the client may send anything. A close travels like data,
half a round trip late, so a server that closes an idle connection is seen to do
so as a real client would see it.

usage: latency_proxy.py --target-port N --rtt-ms N [--port N] [--port-file FILE]
"""

import argparse
import heapq
import os
import signal
import socket
import threading
import time


class Direction:
    """One direction of one connection: what was read, and when it may go out."""

    def __init__(self, source, sink, delay, first_extra):
        self.source = source
        self.sink = sink
        self.delay = delay
        self.first_extra = first_extra
        self.queue = []  # (due, order, bytes or None for the close)
        self.order = 0
        self.cond = threading.Condition()

    def put(self, data, now):
        with self.cond:
            due = now + self.delay
            if self.first_extra:
                due += self.first_extra
                self.first_extra = 0
            heapq.heappush(self.queue, (due, self.order, data))
            self.order += 1
            self.cond.notify()

    def read_loop(self):
        while True:
            try:
                data = self.source.recv(65536)
            except OSError:
                data = b""
            self.put(data or None, time.monotonic())
            if not data:
                return

    def write_loop(self):
        while True:
            with self.cond:
                while not self.queue or self.queue[0][0] > time.monotonic():
                    timeout = None if not self.queue else self.queue[0][0] - time.monotonic()
                    self.cond.wait(timeout)
                _, _, data = heapq.heappop(self.queue)
            if data is None:
                try:
                    self.sink.shutdown(socket.SHUT_WR)
                except OSError:
                    pass
                return
            try:
                self.sink.sendall(data)
            except OSError:
                return


def relay(client, target_port, rtt):
    try:
        server = socket.create_connection(("127.0.0.1", target_port))
    except OSError:
        client.close()
        return
    for s in (client, server):
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    up = Direction(client, server, rtt / 2, rtt)
    down = Direction(server, client, rtt / 2, 0)
    threads = [threading.Thread(target=f, daemon=True)
               for d in (up, down) for f in (d.read_loop, d.write_loop)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    client.close()
    server.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--target-port", type=int, required=True)
    parser.add_argument("--rtt-ms", type=float, required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    args = parser.parse_args()

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", args.port))
    listener.listen(128)
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as out:
            out.write("%d\n" % listener.getsockname()[1])
        os.replace(tmp, args.port_file)
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    rtt = args.rtt_ms / 1000.0
    while True:
        client, _ = listener.accept()
        threading.Thread(target=relay, args=(client, args.target_port, rtt), daemon=True).start()


if __name__ == "__main__":
    main()
