#!/usr/bin/env python3
"""Checks what the course walls do to a driver who does not steer, headless, from scripted keys.

  tools/wallcheck.py --exe build/carpet-rally [--levels LevelEasy1 ...] [--sample N] [--jobs N]

throttle: Up held from the start, the tutorial tip's button tapped every second; the run must never
  reach the level's bronze time (walls cost speed, so sliding along them is no way round).
jams: Up held with the steering keys in seven patterns (none, left, right, four random weaves)
  for 12 s, so the car ends nose-first in a wall or a corner; then Down held 2.5 s. Every car that
  stood still at 12 s must back out at least 0.3 m: no corner or wall end holds a reversing car.
Runs that end in the game-over panel (a one-hit bollard) are left out. Exit status 1 on a failure.
"""
import argparse
import json
import os
import random
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from level_runs import add_level_options, chosen_levels

TIP_TAPS = ["%d.0 click @TutorialCloseButton" % i for i in range(1, 150)]


def throttle_script():
    return ["0.2 key down up"] + TIP_TAPS


def jam_script(kind):
    lines = ["0.2 key down up"]
    if kind in ("left", "right"):
        lines += ["0.3 key down " + kind, "11.9 key up " + kind]
    elif kind.startswith("weave"):
        r, t, cur = random.Random(int(kind[5:])), 0.5, None
        while t < 11.5:
            nxt = r.choice(["left", "right", None, None])
            if cur:
                lines.append("%.2f key up %s" % (t, cur))
            if nxt:
                lines.append("%.2f key down %s" % (t + 0.01, nxt))
            cur, t = nxt, t + r.uniform(0.2, 1.2)
        if cur:
            lines.append("11.9 key up " + cur)
    lines += ["12.0 key up up", "12.5 key down down", "15.0 key up down"]
    if kind in ("weave1", "weave3"):
        lines.append("12.5 key down left")  # backing out with the wheel turned
    return lines + TIP_TAPS[:15]


def play(exe, level, script, frames):
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "input.txt")
        with open(path, "w") as f:
            f.write("\n".join(sorted(script, key=lambda l: float(l.split()[0]))) + "\n")
        rep = os.path.join(d, "report.jsonl")
        subprocess.run([exe, "--headless", "--scene", level, "--input", path, "--frames", str(frames), "--until-finish",
                        "--data-dir", d, "--report", rep], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        with open(rep) as f:
            return [json.loads(l) for l in f if l.strip()]


def bronze_of(content, level):
    with open(os.path.join(content, "medals.json")) as f:
        return json.load(f)[level][2]


def throttle_run(exe, content, level):
    lines = play(exe, level, throttle_script(), 60 * 150)
    fin = [l for l in lines if l.get("event") == "finish"]
    lap = fin[0]["lapMs"] / 1000 if fin and fin[0].get("lapMs") is not None else None
    bronze = bronze_of(content, level)
    return level, lap, bronze, lap is None or lap > bronze


def jam_run(exe, level, kind):
    lines = play(exe, level, jam_script(kind), 60 * 16)
    if any(l.get("name") == "gameOver" for l in lines):
        return level, kind, None
    pos = [l for l in lines if "position" in l]
    # The report runs on game time, which stands while a tip is up: the backing out is found by the
    # accelerator's sign (Down held at a stop reverses), not by the script's real-time seconds.
    back = [i for i, l in enumerate(pos) if l.get("Acceleration", 0) < 0]
    if not back:
        return level, kind, 0.0
    a = pos[max(back[0] - 1, 0)]
    if a["ScaledSpeed"] >= 0.5:
        return level, kind, None  # still rolling: not jammed
    # The farthest the car got from where it stood (backing out at full lock it may circle back).
    away = [((p["position"][0] - a["position"][0]) ** 2 + (p["position"][2] - a["position"][2]) ** 2) ** 0.5
            for p in pos[back[0]:back[-1] + 1]]
    return level, kind, max(away, default=0.0)


def main():
    ap = argparse.ArgumentParser()
    add_level_options(ap)
    a = ap.parse_args()
    levels = chosen_levels(a)
    kinds = ["straight", "left", "right", "weave0", "weave1", "weave2", "weave3"]
    with ThreadPoolExecutor(a.jobs) as pool:
        thr = list(pool.map(lambda l: throttle_run(a.exe, a.content, l), levels))
        jams = list(pool.map(lambda j: jam_run(a.exe, *j), [(l, k) for l in levels for k in kinds]))
    ok = True
    print("level\tthrottle_only_lap_s\tbronze_s")
    for level, lap, bronze, fine in thr:
        print("%s\t%s\t%.1f%s" % (level, "%.3f" % lap if lap else "not finished", bronze, "" if fine else "\tREACHES BRONZE"))
        ok &= fine
    jammed = [j for j in jams if j[2] is not None]
    held = [j for j in jammed if j[2] < 0.3]
    for level, kind, moved in held:
        print("HELD %s %s: backed out %.2f m" % (level, kind, moved))
    print("\njams: %d runs, %d ended nose-in and standing, %d held when reversing; least backed out %s m" % (
        len(jams), len(jammed), len(held), "%.2f" % min(j[2] for j in jammed) if jammed else "-"))
    return 0 if ok and not held else 1


if __name__ == "__main__":
    sys.exit(main())
