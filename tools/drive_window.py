#!/usr/bin/env python3
"""Drives a level in the game's real window with the keyboard, as a player at a desk would: the X
server gets key presses (xdotool) and the game reads them through SDL like any keyboard. Made for
recording a keyboard replay where no one sits at the machine (CI, a server under Xvfb):

  Xvfb :77 -screen 0 1280x720x24 &
  DISPLAY=:77 tools/drive_window.py --exe build/carpet-rally --scene LevelEasy1 --out kb.replay

The driver watches the run report (--report, one line per 0.1 s of game time) and steers with the
arrow keys toward a point ahead on the level's racing line, holding Up; when game time stands still
(a tip panel) it presses Tab and Return, as a player reaches the tip's button. The run's replay
(--record) is written at the finish; the game is closed a few seconds later.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile
import time


def racing_line(content, scene):
    with open(os.path.join(content, "scenes", scene + ".json")) as f:
        s = json.load(f)
    for o in s["objects"]:
        if o.get("name") == "Course":
            for c in o.get("components", []):
                if c["type"] == "RacingLine":
                    return c["Points"]
    sys.exit("no racing line in " + scene)


def key(action, name):
    subprocess.run(["xdotool", action, name], check=False)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--exe", default="build/carpet-rally")
    ap.add_argument("--content", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
    ap.add_argument("--scene", default="LevelEasy1")
    ap.add_argument("--out", required=True, help="the replay file to write")
    ap.add_argument("--data-dir")
    ap.add_argument("--ahead", type=int, default=6, help="racing line points (about 1 m each) to aim ahead")
    ap.add_argument("--deadband", type=float, default=10, help="degrees off the aim the wheel is left alone")
    ap.add_argument("--timeout", type=float, default=240)
    a = ap.parse_args()
    line = racing_line(a.content, a.scene)
    data = a.data_dir or tempfile.mkdtemp(prefix="cr-drive-")
    os.makedirs(data, exist_ok=True)
    # As after the menu: no interstitial due, the intro already seen.
    with open(os.path.join(data, "prefs.json"), "w") as f:
        f.write('{"format": "carpet-rally preferences", "keys": {"RestartsToAd": {"int": 3}}, "version": 1}\n')
    report = os.path.join(data, "report.jsonl")
    game = subprocess.Popen([a.exe, "--scene", a.scene, "--data-dir", data, "--report", report, "--record", a.out,
                             "--window", "1280x720"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    held = set()

    def hold(name, on):
        if on and name not in held:
            key("keydown", name)
            held.add(name)
        elif not on and name in held:
            key("keyup", name)
            held.discard(name)

    start = time.monotonic()
    last_size, last_change, finished_at, nearest = 0, time.monotonic(), None, 0
    moving_at, reversing_until = time.monotonic(), 0
    time.sleep(2)  # the window opens and the level loads
    # Without a window manager the keyboard goes to the window under the pointer.
    subprocess.run(["xdotool", "mousemove", "640", "360"], check=False)
    while game.poll() is None and time.monotonic() - start < a.timeout:
        time.sleep(0.03)
        if finished_at:
            if time.monotonic() - finished_at > 3:
                break
            continue
        try:
            with open(report) as f:
                lines = f.readlines()
        except OSError:
            continue
        if len(lines) != last_size:
            last_size, last_change = len(lines), time.monotonic()
        elif time.monotonic() - last_change > 0.8 and lines:
            # Game time stands still: a tip waits for its button.
            for k in held.copy():
                hold(k, False)
            key("key", "Tab")
            time.sleep(0.1)
            key("key", "Return")
            last_change = time.monotonic()
            continue
        state = None
        for l in reversed(lines):
            try:
                r = json.loads(l)
            except ValueError:  # the game is still writing this line
                continue
            if r.get("event") == "finish":
                finished_at = time.monotonic()
                break
            if "position" in r and state is None:
                state = r
        if finished_at:
            for k in held.copy():
                hold(k, False)
            continue
        if not state:
            hold("Up", True)
            continue
        x, z = state["position"][0], state["position"][2]
        lo = max(0, nearest - 10)
        nearest = min(range(lo, min(len(line), nearest + 30)),
                      key=lambda i: (line[i][0] - x) ** 2 + (line[i][2] - z) ** 2)
        tx, tz = line[min(len(line) - 1, nearest + a.ahead)][0], line[min(len(line) - 1, nearest + a.ahead)][2]
        want = math.degrees(math.atan2(tx - x, tz - z))
        err = (want - state["heading"] + 540) % 360 - 180
        now = time.monotonic()
        if state["ScaledSpeed"] < 0.5 and "Up" in held and now - moving_at > 1.5 and not reversing_until:
            reversing_until = now + 1.2  # against a wall: back out, the wheel the other way
        if not state["ScaledSpeed"] < 0.5:
            moving_at = now
        if reversing_until:
            hold("Up", False)
            hold("Down", True)
            hold("Right", err < 0)
            hold("Left", err > 0)
            if now > reversing_until:
                reversing_until = 0
                hold("Down", False)
                moving_at = now
            continue
        hold("Right", err > a.deadband)
        hold("Left", err < -a.deadband)
        hold("Up", True)
    for k in held.copy():
        hold(k, False)
    game.terminate()
    game.wait(timeout=10)
    print("finished" if finished_at else "not finished", "-", a.out, "exists" if os.path.exists(a.out) else "missing")
    return 0 if finished_at and os.path.exists(a.out) else 1


if __name__ == "__main__":
    sys.exit(main())
