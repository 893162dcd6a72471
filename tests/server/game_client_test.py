#!/usr/bin/env python3
"""The game against carpet-rally-server: the real game binary plays a level headless with the
autopilot, signed in with a token its data folder keeps, and its verified lap appears on the board
with rank 1 (read back with `carpet-rally services boards`); a server that never answers leaves the
game playing on to the finish with the failures logged. Run inside pg_virtualenv like
server_api_test.py, whose Server helper it uses; everything listens on loopback only.
"""
import argparse
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import server_api_test as api  # noqa: E402

EASY1 = "CarpetRally_Easy_01"


def keep_token(data, base, player_id, token):
    os.makedirs(data, mode=0o700, exist_ok=True)
    path = os.path.join(data, "services-token.json")
    with open(path, "w") as f:
        json.dump({"servers": {base: {"playerId": player_id, "token": token}}}, f)
    os.chmod(path, 0o600)


def play(game, base, data, frames=20000, timeout=600):
    start = time.time()
    p = subprocess.run([game, "--headless", "--autopilot", "--until-finish", "--scene", "LevelEasy1", "--frames",
                        str(frames), "--services", base, "--data-dir", data],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL, timeout=timeout)
    return p.returncode, time.time() - start


def log_of(data):
    with open(os.path.join(data, "carpet-rally.log"), errors="replace") as f:
        return f.read()


def test_lap_reaches_the_board(game, server, work):
    pid, token = api.register(server, "Carla")
    data = os.path.join(work, "data-carla")
    keep_token(data, server.base, pid, token)
    rc, _ = play(game, server.base, data)
    api.check(rc == 0, "the game finished the level (exit %s)" % rc)
    log = log_of(data)
    api.check("success of update rankings" in log, "the game logged the accepted lap")
    api.check(token not in log, "the token is not in the game's log")
    st, board = server.call("GET", "/v1/boards/%s" % EASY1, token=token)
    api.check(st == 200 and board["me"] is not None and board["me"]["rank"] == 1, "rank 1 on the board: %s" % board)
    api.check(any(e["name"] == "Carla" and e["rank"] == 1 for e in board.get("top", [])), "Carla leads: %s" % board)
    out = subprocess.run([game, "services", "boards", EASY1, "--services", server.base, "--data-dir", data],
                         capture_output=True, text=True, timeout=60)
    api.check(out.returncode == 0 and "Carla" in out.stdout and "you: rank 1," in out.stdout,
              "services boards reads the server: %r %r" % (out.stdout, out.stderr))
    # The entry's replay is there to race as a ghost.
    st, ghost = server.call("GET", "/v1/boards/%s/entries/%d/replay" % (EASY1, pid))
    api.check(st == 200 and isinstance(ghost, bytes) and ghost[:4] == b"CRRP", "the entry's replay downloads")
    mode = os.stat(os.path.join(data, "services-token.json")).st_mode & 0o777
    api.check(mode == 0o600, "the token file stays owner-only: %o" % mode)


def test_silent_server(game, work):
    # Takes connections and never answers: sign-in times out, the run goes on, the lap fails.
    with socket.socket() as silent:
        silent.bind(("127.0.0.1", 0))
        silent.listen(16)
        base = "http://127.0.0.1:%d" % silent.getsockname()[1]
        data = os.path.join(work, "data-silent")
        keep_token(data, base, 1, "ab" * 32)
        rc, took = play(game, base, data, timeout=300)
        api.check(rc == 0, "the game finished against a silent server (exit %s)" % rc)
        api.check(took < 240, "and in bounded time: %.0f s" % took)
        api.check("failed of update rankings" in log_of(data), "the failed report is logged")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--server", required=True)
    ap.add_argument("--game", required=True)
    args = ap.parse_args()
    work = tempfile.mkdtemp(prefix="cr-game-client-test-")
    try:
        server = api.Server(args.server, work, "main")
        test_lap_reaches_the_board(args.game, server, work)
        server.stop()
        test_silent_server(args.game, work)
    finally:
        for srv in api.SERVERS:
            if srv.proc.poll() is None:
                srv.proc.kill()
                srv.proc.wait()
    if api.FAILURES:
        print("%d game client test(s) failed; logs in %s" % (len(api.FAILURES), work))
        return 1
    shutil.rmtree(work, ignore_errors=True)
    print("game client tests passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
