#!/usr/bin/env python3
"""Players for bench/cloud/burst.sh: PLAYERS sign up, then every one sends its win at once,
CONCURRENCY requests in flight; a 503 is sent again after a short wait, as the game's queue
does. Prints the time to drain and the answers; exits 1 unless every run was applied once.
usage: burst_players.py URL RECORDING PLAYERS CONCURRENCY WORKERS"""
import http.client
import json
import os
import sys
import threading
import time
import urllib.parse
from concurrent.futures import ThreadPoolExecutor

url, recording, players, concurrency, workers = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
target = urllib.parse.urlparse(url)
replay = open(recording, "rb").read().hex()
local = threading.local()


def call(method, path, body, token=None):
    if not hasattr(local, "connection"):
        local.connection = http.client.HTTPConnection(target.hostname, target.port, timeout=120)
    headers = {"Content-Type": "application/json"}
    if token:
        headers["Authorization"] = "Bearer " + token
    for attempt in range(3):
        try:
            local.connection.request(method, path, json.dumps(body), headers)
            answer = local.connection.getresponse()
            return answer.status, json.loads(answer.read() or b"null")
        except (http.client.HTTPException, OSError):
            local.connection.close()
            local.connection = http.client.HTTPConnection(target.hostname, target.port, timeout=120)
    return 0, None


def sign_up(_):
    status, body = call("POST", "/v1/auth/anonymous", {"deviceSecret": os.urandom(32).hex()})
    assert status == 200, (status, body)
    return body["accessToken"]


def submit(token):
    sent = 0
    while True:
        sent += 1
        status, body = call("POST", "/v1/runs", {"clientId": "burst", "seq": 1, "replay": replay}, token)
        if status != 503:
            return status, body, sent
        time.sleep(0.5)


with ThreadPoolExecutor(concurrency) as pool:
    tokens = list(pool.map(sign_up, range(players)))
    start = time.monotonic()
    answers = list(pool.map(submit, tokens))
    seconds = time.monotonic() - start

applied = sum(1 for status, body, _ in answers if status == 200 and body.get("applied") and body.get("currLevel") == 1)
resent = sum(sent - 1 for _, _, sent in answers)
wrong = [(status, body) for status, body, _ in answers if not (status == 200 and body.get("applied"))]
print(f"burst: {players} wins, {concurrency} in flight, {workers} verifiers: drained in {seconds:.1f} s "
      f"({players / seconds:.1f} runs/s); {applied} applied, {resent} sent again after a 503, {len(wrong)} wrong")
for status, body in wrong[:5]:
    print(f"burst: answered {status}: {body}")
sys.exit(0 if applied == players else 1)
