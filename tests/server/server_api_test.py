#!/usr/bin/env python3
"""carpet-rally-server over HTTP against a real PostgreSQL (run inside pg_virtualenv, which exports
PGHOST, PGPORT, PGUSER, PGPASSWORD, PGDATABASE): the API, hostile input, rate limits, the token
never in the log, and the faults: the database restarted under load, a server killed mid-submit,
two servers on one database. Every server it starts listens on loopback and is stopped at the end.
"""
import argparse
import base64
import json
import os
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

FAILURES = []
SERVERS = []
TOKENS = []


def check(cond, what):
    if not cond:
        FAILURES.append(what)
        print("FAIL:", what, flush=True)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def db_url():
    e = os.environ
    return "postgresql://%s:%s@%s:%s/%s" % (e["PGUSER"], e["PGPASSWORD"], e.get("PGHOST", "localhost"),
                                            e.get("PGPORT", "5432"), e["PGDATABASE"])


def psql(sql):
    return subprocess.run(["psql", "-XAtq", "-c", sql], check=True, capture_output=True, text=True).stdout.strip()


class Server:
    def __init__(self, exe, log_dir, name, *extra):
        self.port = free_port()
        self.base = "http://127.0.0.1:%d" % self.port
        self.log_path = os.path.join(log_dir, name + ".log")
        self.exe, self.extra = exe, list(extra)
        self.start()

    def start(self):
        env = dict(os.environ, CARPET_RALLY_DATABASE=db_url())
        self.log = open(self.log_path, "ab")
        self.proc = subprocess.Popen([self.exe, "--listen", "127.0.0.1:%d" % self.port, "--verifiers", "2",
                                      "--threads", "16", "--rate-register", "1000"] + self.extra,
                                     env=env, stdout=self.log, stderr=self.log, stdin=subprocess.DEVNULL)
        SERVERS.append(self)
        for _ in range(200):
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.2):
                    return
            except OSError:
                if self.proc.poll() is not None:
                    raise RuntimeError("server exited: see " + self.log_path)
                time.sleep(0.05)
        raise RuntimeError("server did not start")

    def stop(self, sig=signal.SIGTERM):
        if self.proc.poll() is None:
            self.proc.send_signal(sig)
            try:
                self.proc.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.log.close()

    def call(self, method, path, body=None, token=None, raw=None, timeout=30):
        data = raw if raw is not None else (json.dumps(body).encode() if body is not None else None)
        req = urllib.request.Request(self.base + path, data=data, method=method)
        if token:
            req.add_header("Authorization", "Bearer " + token)
        if data is not None:
            req.add_header("Content-Type", "application/json")
        try:
            with urllib.request.urlopen(req, timeout=timeout) as r:
                payload = r.read()
                status = r.status
        except urllib.error.HTTPError as e:
            payload, status = e.read(), e.code
        if payload[:1] in (b"{", b"["):
            return status, json.loads(payload)
        return status, payload


def register(s, name):
    st, b = s.call("POST", "/v1/players", {"name": name})
    check(st == 201, "register %r: %s %s" % (name, st, b))
    TOKENS.append(b["token"])
    return b["playerId"], b["token"]


def record_replay(game, scene, out, work, seed=1):
    subprocess.run([game, "--headless", "--autopilot", "--until-finish", "--scene", scene, "--frames", "20000",
                    "--seed", str(seed), "--record", out, "--data-dir", os.path.join(work, "data-%s-%d" % (scene, seed))],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    v = subprocess.run([game, "replay", "verify", out], capture_output=True, text=True, timeout=300)
    # "LevelEasy1: recorded 43.082 s, reproduced 43.082 s: identical"
    secs = v.stdout.split("recorded ")[1].split(" s")[0]
    return open(out, "rb").read(), int(round(float(secs) * 1000))


def lap_body(lap, replay):
    return {"lapMs": lap, "replay": base64.b64encode(replay).decode()}


EASY1 = "CarpetRally_Easy_01"
EASY2 = "CarpetRally_Easy_02"


def test_players(s):
    pid, tok = register(s, "Ann")
    check(len(tok) == 64 and all(c in "0123456789abcdef" for c in tok), "token is 64 hex")
    st, b = s.call("POST", "/v1/players", {"name": "Ann"})
    check(st == 409 and b == {"error": "name taken"}, "taken name answers 409: %s %s" % (st, b))
    st, b = s.call("GET", "/v1/me", token=tok)
    check(st == 200 and b == {"playerId": pid, "name": "Ann"}, "me: %s" % b)
    for bad in (None, "0" * 64, tok.upper(), tok[:-1], "x"):
        st, _ = s.call("GET", "/v1/me", token=bad)
        check(st == 401, "me with token %r answers 401, not %s" % (bad and bad[:8], st))
    # Hostile bodies: (raw body, status)
    cases = [
        (b'{"name": ""}', 400), (json.dumps({"name": "a" * 33}).encode(), 400),
        (json.dumps({"name": "\u00e9" * 17}).encode(), 400),  # 34 bytes
        (json.dumps({"name": "a\u0001b"}).encode(), 400), (json.dumps({"name": "a\u0085b"}).encode(), 400),
        (b'{"name": "a\xffb"}', 400), (b'{"name": "\xed\xa0\x80"}', 400), (json.dumps({"name": " Ann"}).encode(), 400),
        (b'{"name": 5}', 400), (b'{"name": "Bea", "admin": true}', 400), (b'{"name": "Bea", "name": "Cy"}', 400),
        (b'["Bea"]', 400), (b'{"name": "Bea"', 400), (b'{"name": "Bea"} x', 400), (b'', 400),
        (b'{"name": "' + b"a" * (5 << 20) + b'"}', 413),
    ]
    for raw, want in cases:
        st, b = s.call("POST", "/v1/players", raw=raw)
        check(st == want and isinstance(b, dict) and "error" in b, "register %r -> %s %s" % (raw[:40], st, b))
    check(register(s, "\u00e9" * 16)[0] > 0, "32 bytes of whole characters are a name")
    return pid, tok


def test_snapshots(s, tok, other_tok):
    path = "/v1/snapshots/MyFileName"
    st, _ = s.call("GET", path, token=tok)
    check(st == 404, "unknown snapshot 404")
    data = bytes(range(256)) * 10

    def put(rev, played, desc, payload=data, token=tok):
        return s.call("PUT", path, {"revision": rev, "playedTimeMs": played, "description": desc,
                                    "data": base64.b64encode(payload).decode()}, token=token)

    st, b = put(0, 1000, "first")
    check(st == 200 and b["revision"] == 1 and b["description"] == "first" and "data" not in b, "first commit %s" % b)
    st, b = s.call("GET", path, token=tok)
    check(st == 200 and base64.b64decode(b["data"]) == data and b["playedTimeMs"] == 1000, "read back")
    check(b["modifiedUtc"].endswith("Z") and len(b["modifiedUtc"]) == 20, "modifiedUtc form %s" % b["modifiedUtc"])
    # Conflict: opened at revision 0 (before "first"), less play time -> the stored one stays.
    st, b = put(0, 500, "stale")
    check(st == 200 and b["revision"] == 1 and b["description"] == "first", "stale commit keeps the longer play %s" % b)
    st, b = put(0, 2000, "longer")
    check(st == 200 and b["revision"] == 2 and b["description"] == "longer", "longer play wins the conflict %s" % b)
    st, b = put(2, 10, "from rev 2")
    check(st == 200 and b["revision"] == 3, "no conflict: the commit is kept %s" % b)
    st, _ = s.call("GET", path, token=other_tok)
    check(st == 404, "another player's snapshot is not visible")
    for body, want in [({"revision": 3, "playedTimeMs": 1, "description": "d", "data": "AAE"}, 400),
                       ({"revision": 3, "playedTimeMs": 1, "description": "d", "data": "AA=A"}, 400),
                       ({"revision": -1, "playedTimeMs": 1, "description": "d", "data": ""}, 400),
                       ({"revision": 3, "playedTimeMs": 1.5, "description": "d", "data": ""}, 400),
                       ({"revision": 3, "playedTimeMs": 1, "description": "x" * 1025, "data": ""}, 400),
                       ({"revision": 3, "playedTimeMs": 1, "description": "d"}, 400)]:
        st, b = s.call("PUT", path, body, token=tok)
        check(st == want, "snapshot body %s -> %s" % (str(body)[:60], st))
    st, _ = s.call("PUT", path, {"revision": 0, "playedTimeMs": 1, "description": "d", "data": ""})
    check(st == 401, "commit without a token 401")


def test_laps(s, tok, bob_tok, replay, lap, replay2):
    st, b = s.call("POST", "/v1/boards/%s/laps" % EASY1, lap_body(lap, replay), token=tok)
    check(st == 200 and b == {"status": "accepted", "rank": 1, "bestMs": lap}, "verified lap accepted: %s %s" % (st, b))
    st, b = s.call("POST", "/v1/boards/%s/laps" % EASY1, lap_body(lap, replay), token=tok)
    check(st == 200 and b["rank"] == 1, "the same player's run again is still theirs: %s %s" % (st, b))
    cases = [
        (EASY1, lap_body(lap - 1, replay), 422, "rejected"),    # a lap the replay does not give
        (EASY2, lap_body(lap, replay), 422, "rejected"),        # another level's replay
        (EASY1, lap_body(lap, b"not a replay at all"), 422, "unverifiable"),
        (EASY1, lap_body(lap, replay[: len(replay) // 2]), 422, "unverifiable"),
        (EASY1, lap_body(lap, replay[:40] + bytes([replay[40] ^ 0x55]) + replay[41:]), 422, None),
        (EASY1, {"lapMs": 999, "replay": ""}, 400, None), (EASY1, {"lapMs": 3600001, "replay": ""}, 400, None),
        (EASY1, {"lapMs": 43000.0, "replay": ""}, 400, None), (EASY1, {"lapMs": True, "replay": ""}, 400, None),
        (EASY1, {"lapMs": lap, "replay": "@@@@"}, 400, None), (EASY1, {"lapMs": lap}, 400, None),
        ("CarpetRally_Easy_21", lap_body(lap, replay), 404, None), ("../etc", lap_body(lap, replay), 404, None),
        ("CarpetRally_Easy_01'--", lap_body(lap, replay), 404, None),
        (EASY1, lap_body(lap, replay), 422, "rejected"),  # Ann's run, as anyone can download it
    ]
    for board, body, want, status in cases:
        st, b = s.call("POST", "/v1/boards/%s/laps" % urllib.request.quote(board, safe=""), body, token=bob_tok)
        check(st == want and (status is None or b.get("status") == status),
              "submit %s %s -> %s %s" % (board, str(body)[:50], st, b))
    st, _ = s.call("POST", "/v1/boards/%s/laps" % EASY1, lap_body(lap, replay))
    check(st == 401, "submit without a token 401")
    st, b = s.call("POST", "/v1/boards/%s/laps" % EASY2, lap_body(replay2[1], replay2[0]), token=bob_tok)
    check(st == 200 and b["rank"] == 1, "Bob leads Easy 2: %s" % b)
    check(psql("SELECT count(*) FROM board_entries") == "2", "only verified laps are stored")


def test_boards(s, tok, ann_id, lap):
    st, b = s.call("GET", "/v1/boards/%s?top=10" % EASY1, token=tok)
    check(st == 200 and b["entryCount"] == 1 and b["me"] == {"rank": 1, "lapMs": lap}, "board with me %s" % b)
    check(b["top"] == [{"rank": 1, "playerId": ann_id, "name": "Ann", "lapMs": lap}], "top ten %s" % b["top"])
    st, b = s.call("GET", "/v1/boards/%s" % EASY1)
    check(st == 200 and b["me"] is None, "board without sign-in")
    for q, want in [("?top=0", 400), ("?top=101", 400), ("?top=x", 400), ("?top=-1", 400), ("?sort=1", 400),
                    ("?top=100", 200)]:
        st, _ = s.call("GET", "/v1/boards/%s%s" % (EASY1, q))
        check(st == want, "board query %s -> %s" % (q, st))
    st, _ = s.call("GET", "/v1/boards/Nope")
    check(st == 404, "unknown board 404")
    st, _ = s.call("GET", "/v1/boards/%s" % EASY1, token="f" * 64)
    check(st == 401, "a bad token is refused on a board too")
    st, b = s.call("GET", "/v1/boards", token=tok)
    check(st == 200 and [x["boardId"] for x in b["boards"]] == [EASY1, EASY2], "all boards %s" % b)
    check(b["boards"][1]["me"] is None and b["boards"][0]["me"]["rank"] == 1, "all boards: my entries")
    st, body = s.call("GET", "/v1/boards/%s/entries/%d/replay" % (EASY1, ann_id))
    check(st == 200 and isinstance(body, bytes), "replay download")
    return body


def test_rate_limit(exe, log_dir):
    s = Server(exe, log_dir, "limited", "--rate-address", "5")
    codes = [s.call("GET", "/v1/boards/%s" % EASY1)[0] for _ in range(30)]
    check(429 in codes and codes[0] == 200, "address limit answers 429: %s" % codes)
    time.sleep(1.2)
    check(s.call("GET", "/v1/boards/%s" % EASY1)[0] == 200, "the bucket fills again")
    s.stop()
    s = Server(exe, log_dir, "limited-player", "--rate-player", "3")
    _, tok = register(s, "Limited")
    codes = [s.call("GET", "/v1/me", token=tok)[0] for _ in range(20)]
    check(429 in codes and codes[0] == 200, "player limit answers 429: %s" % codes)
    s.stop()


def own_runs(game, work, count):
    """Runs of LevelEasy1 of their own (other seeds): one run is one player's entry."""
    out = [None] * count

    def rec(i):
        out[i] = record_replay(game, "LevelEasy1", os.path.join(work, "run%d.replay" % i), work, seed=100 + i)

    for start in range(0, count, 4):
        ts = [threading.Thread(target=rec, args=(i,)) for i in range(start, min(count, start + 4))]
        for t in ts:
            t.start()
        for t in ts:
            t.join()
    return out


def test_database_restart(s, tok, run):
    cluster = subprocess.run(["pg_lsclusters", "-h"], capture_output=True, text=True).stdout.split()
    stop = threading.Event()
    seen = []

    def load():
        while not stop.is_set():
            try:
                seen.append(s.call("GET", "/v1/snapshots/MyFileName", token=tok, timeout=10)[0])
            except Exception as e:  # a refused connection would be the server's fault here
                seen.append(str(e))

    threads = [threading.Thread(target=load) for _ in range(4)]
    for t in threads:
        t.start()
    time.sleep(0.5)
    ctl = ["pg_ctlcluster", cluster[0], cluster[1]]
    # Stop, then start until it runs (on a busy machine the first start may find the old one leaving).
    subprocess.run(ctl + ["stop", "-m", "fast"], capture_output=True, timeout=120)
    for _ in range(30):
        subprocess.run(ctl + ["start"], capture_output=True, timeout=120)
        if subprocess.run(ctl + ["status"], capture_output=True).returncode == 0:
            break
        time.sleep(1)
    check(subprocess.run(ctl + ["status"], capture_output=True).returncode == 0, "the database is back")
    deadline = time.time() + 15
    while time.time() < deadline and (not seen or seen[-1] != 200 or 503 not in seen):
        time.sleep(0.2)
    time.sleep(0.5)
    stop.set()
    for t in threads:
        t.join()
    check(s.proc.poll() is None, "the server lives through a database restart")
    check(set(seen) <= {200, 503}, "only answers or 503 during the restart: %s" % set(seen))
    check(seen[-1] == 200, "answers again after the restart")
    _, t2 = register(s, "AfterRestart")
    st, b = s.call("POST", "/v1/boards/%s/laps" % EASY1, lap_body(run[1], run[0]), token=t2)
    check(st == 200 and b["rank"] == 1, "submits after the restart %s %s" % (st, b))


def test_kill_mid_submit(exe, log_dir, runs):
    s = Server(exe, log_dir, "killed", "--rate-submit", "1000")
    toks = [register(s, "Kill%d" % i)[1] for i in range(len(runs))]
    threads = [threading.Thread(target=lambda t=t, r=r: _quiet(s.call, "POST", "/v1/boards/%s/laps" % EASY1,
                                                               lap_body(r[1], r[0]), token=t))
               for t, r in zip(toks, runs)]
    for t in threads:
        t.start()
    time.sleep(0.15)
    s.proc.kill()
    for t in threads:
        t.join()
    s.stop()
    whole = " OR ".join("(lap_ms = %d AND replay = decode('%s', 'base64'))" % (r[1], base64.b64encode(r[0]).decode())
                        for r in runs)
    rows = psql("SELECT count(*), count(*) FILTER (WHERE %s) FROM board_entries WHERE board_id = '%s'"
                " AND player_id IN (SELECT id FROM players WHERE name LIKE 'Kill%%')" % (whole, EASY1))
    total, complete = map(int, rows.split("|"))
    check(total == complete, "no partial rows after a kill mid-submit: %s" % rows)
    check(total <= len(runs), "entries after the kill: %d" % total)


def _quiet(fn, *a, **k):
    try:
        fn(*a, **k)
    except Exception:
        pass


def test_two_servers(exe, log_dir, runs):
    # The board starts empty for these two servers: the earlier tests' entries may tie with these
    # runs' laps (the autopilot's lap need not depend on the seed), and earlier ties keep later
    # entries out of the top ten, so the top would not change and a stale copy would go unseen.
    psql("DELETE FROM board_entries WHERE board_id = '%s'" % EASY1)
    a = Server(exe, log_dir, "a", "--rate-submit", "1000")
    b = Server(exe, log_dir, "b", "--rate-submit", "1000")
    board = EASY1
    toks = [register(a if i % 2 else b, "Two%d" % i)[1] for i in range(len(runs))]
    results = []
    top_before = [srv.call("GET", "/v1/boards/%s" % board)[1]["top"] for srv in (a, b)]  # both cache it

    def submit(i, t):
        srv = a if i % 2 else b
        results.append(srv.call("POST", "/v1/boards/%s/laps" % board, lap_body(runs[i][1], runs[i][0]), token=t)[0])

    threads = [threading.Thread(target=submit, args=(i, t)) for i, t in enumerate(toks)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    check(results.count(200) == len(runs), "all submissions on two servers accepted: %s" % results)
    in_db = int(psql("SELECT count(*) FROM board_entries WHERE board_id = '%s'" % board))
    check(psql("SELECT count(*) FROM (SELECT player_id FROM board_entries GROUP BY board_id, player_id"
               " HAVING count(*) > 1) d") == "0", "no duplicated entries")
    time.sleep(0.5)  # notifications from the other server
    ca = a.call("GET", "/v1/boards/%s" % board)[1]["entryCount"]
    cb = b.call("GET", "/v1/boards/%s" % board)[1]["entryCount"]
    check(ca == cb == in_db, "both servers count what the database holds: %s %s %s" % (ca, cb, in_db))
    ra = [a.call("GET", "/v1/boards/%s" % board, token=t)[1]["me"] for t in toks]
    rb = [b.call("GET", "/v1/boards/%s" % board, token=t)[1]["me"] for t in toks]
    check(ra == rb and all(m is not None for m in ra), "ranks agree between the servers")
    tops = [srv.call("GET", "/v1/boards/%s" % board)[1]["top"] for srv in (a, b)]
    check(tops[0] == tops[1] and len(tops[0]) == min(10, in_db) and tops[0] != top_before[0],
          "both servers show the new top ten, not the one they read before")
    # A restarted server reads the same board from the database.
    a.stop()
    a.start()
    check(a.call("GET", "/v1/boards/%s" % board)[1]["entryCount"] == in_db, "rebuilt at start")
    a.stop()
    b.stop()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--server", required=True)
    ap.add_argument("--game", required=True)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="cr-server-test-")
    try:
        replay, lap = record_replay(args.game, "LevelEasy1", os.path.join(work, "easy1.replay"), work)
        replay2 = record_replay(args.game, "LevelEasy2", os.path.join(work, "easy2.replay"), work)
        s = Server(args.server, work, "main", "--rate-submit", "1000", "--rate-address", "100000",
                   "--rate-player", "100000")
        ann_id, tok = test_players(s)
        bob_id, bob_tok = register(s, "Bob")
        test_snapshots(s, tok, bob_tok)
        test_laps(s, tok, bob_tok, replay, lap, replay2)
        downloaded = test_boards(s, tok, ann_id, lap)
        check(downloaded == replay, "the downloaded ghost is the submitted replay")
        test_rate_limit(args.server, work)
        runs = own_runs(args.game, work, 17)
        test_database_restart(s, tok, runs[0])
        s.stop()
        test_kill_mid_submit(args.server, work, runs[1:9])
        test_two_servers(args.server, work, runs[9:17])
        # Tokens never reach a log.
        tokens = TOKENS
        logs = b"".join(open(os.path.join(work, f), "rb").read() for f in os.listdir(work) if f.endswith(".log"))
        check(all(t.encode() not in logs for t in tokens), "no token in the server logs")
        check(os.environ["PGPASSWORD"].encode() not in logs, "no database password in the server logs")
    finally:
        for srv in SERVERS:
            if srv.proc.poll() is None:
                srv.proc.kill()
                srv.proc.wait()
    if FAILURES:
        print("%d server test(s) failed; logs in %s" % (len(FAILURES), work))
        return 1
    print("server tests passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
