#!/usr/bin/env python3
"""What slow clients cost everyone else: opens SLOW connections that each send one byte
of a request head every INTERVAL seconds, then times PROBES health checks from a client
of its own (a new connection each) while they stay open.
    bench/cloud/slow_clients.py URL [--slow 500] [--interval 3] [--probes 200]
Prints how many probes were answered within --timeout and their p50/p99 in milliseconds."""
import argparse
import socket
import threading
import time
import urllib.parse


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("url")
    parser.add_argument("--slow", type=int, default=500)
    parser.add_argument("--interval", type=float, default=3.0)
    parser.add_argument("--probes", type=int, default=200)
    parser.add_argument("--timeout", type=float, default=5.0)
    args = parser.parse_args()
    address = urllib.parse.urlparse(args.url)
    host, port = address.hostname, address.port or 80

    slow, opened = [], 0
    for _ in range(args.slow):
        try:
            connection = socket.create_connection((host, port), timeout=5)
            connection.sendall(b"GET /health HTTP/1.1\r\nX-Slow: ")
            slow.append(connection)
            opened += 1
        except OSError:
            break
    stop = threading.Event()
    cut = [0]

    def trickle():
        while not stop.wait(args.interval):
            for connection in list(slow):
                try:
                    connection.sendall(b"a")
                except OSError:
                    slow.remove(connection)
                    cut[0] += 1

    threading.Thread(target=trickle, daemon=True).start()
    time.sleep(1)

    request = f"GET /health HTTP/1.1\r\nHost: {host}\r\nConnection: close\r\n\r\n".encode()
    times, unanswered = [], 0
    for _ in range(args.probes):
        start = time.perf_counter()
        try:
            with socket.create_connection((host, port), timeout=args.timeout) as probe:
                probe.settimeout(args.timeout)
                probe.sendall(request)
                answer = probe.recv(64)
            if answer.startswith(b"HTTP/1.1 200"):
                times.append((time.perf_counter() - start) * 1000)
            else:
                unanswered += 1
        except OSError:
            unanswered += 1
        time.sleep(0.01)
    stop.set()
    times.sort()
    still = len(slow)
    for connection in slow:
        connection.close()

    def percentile(share):
        return times[min(len(times) - 1, int(share * len(times)))] if times else float("nan")

    print(f"slow connections opened {opened}, still open at the end {still} (cut by the service {cut[0]})")
    print(f"probes answered {len(times)} of {args.probes}; p50 {percentile(0.5):.1f} ms, p99 {percentile(0.99):.1f} ms")


if __name__ == "__main__":
    main()
