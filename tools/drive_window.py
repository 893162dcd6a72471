#!/usr/bin/env python3
"""Drives a level in the game's real window with the keyboard, as a player at a desk would, and
records the run's replay. The X server gets key presses (XTest, the extension xdotool uses) and the
game reads them through SDL like any keyboard, so the replay is a hand-driven keyboard lap without
anyone at the machine (a developer's desk, CI, a server under Xvfb):

  Xvfb :77 -screen 0 1280x720x24 -nolisten tcp &
  DISPLAY=:77 tools/drive_window.py --exe build/carpet-rally --scene LevelEasy1 --out kb.replay --verify

How it drives:
  - the line: before the run the autopilot drives the level headless once (--autopilot --report);
    the path its car took is the line to follow (it keeps clear of the level's set pieces);
  - steering: the wheel angle the bend just ahead needs, less damped shares of the rear axle's
    heading and sideways errors (track_steer), times a measured gain (the car turns about 0.75 of
    what the wheel's geometry says when driven through the window). The keys turn the on-screen
    wheel at DesktopDrivingInput::SteerSpeed (360 degrees/s, up to +-200 degrees) and a released
    wheel springs back at SteeringWheel::ReleaseSpeed (300 degrees/s): the driver keeps a model of
    the wheel's angle and presses Left/Right in pulses to hold the angle asked for, not the full
    lock a held key gives. The game reads a key once a frame, so a pulse (and the gap after it)
    lasts longer than a frame (--pulse);
  - speed: a profile from the line's curvature (lateral and braking limits well inside the car's),
    Up below it, nothing a little above, Down (brakes while the car moves) well above;
  - feedback: the game's --report lines (position, heading, speed every 0.1 s of game time),
    extrapolated by the time since they were read;
  - tips: game time standing still means a tip waits; its button has the focus, so Return closes it;
  - stuck against something: Down at a stop backs up (wheel the other way), then on again.
At the finish the replay is written (--record); the game is closed a few seconds later. --verify
then runs `carpet-rally replay verify` on it: exit 0 only for a finished lap that re-simulates to
the millisecond.

The replay holds the digest of the content it ran on and the game version, so it goes stale when
the level, its templates or the driving physics change: record it again with the command above.
Exit: 0 finished (and verified with --verify), 1 not finished or not verified, 2 cannot start.
"""
import argparse
import bisect
import ctypes
import ctypes.util
import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

# The player car and its controls (content/templates/PlayerCar.json, DesktopDrivingInput,
# SteeringWheel): read from the template where it says, these where it does not.
WHEELBASE = 0.21  # m, front to rear axle
REAR_AXLE = -0.105  # m along the car from its origin
MAX_STEER = 28.0  # degrees of front wheel at full lock
WHEEL_LOCK = 200.0  # degrees of the on-screen wheel at full lock
KEY_RATE = 360.0  # degrees/s a held key turns the wheel
RETURN_RATE = 300.0  # degrees/s a released wheel springs back

# As after the menu: no interstitial due, so the level starts straight away.
PREFS = '{"format": "carpet-rally preferences", "keys": {"RestartsToAd": {"int": 3}}, "version": 1}\n'


def car_geometry(content):
    """Wheelbase, rear axle and steering lock from the player car's template, defaults kept where
    it is silent; "found" names what the template gave."""
    geo = {"wheelbase": WHEELBASE, "rear": REAR_AXLE, "lock": MAX_STEER, "found": set()}
    try:
        with open(os.path.join(content, "templates", "PlayerCar.json")) as f:
            car = json.load(f)
    except (OSError, ValueError):
        return geo
    z = {}

    def walk(o):
        if isinstance(o, dict):
            if o.get("name") in ("WheelFL", "WheelRL") and isinstance(o.get("position"), list):
                z[o["name"]] = float(o["position"][2])
            for c in o.get("components", []) if isinstance(o.get("components"), list) else []:
                if isinstance(c, dict) and c.get("type") == "CarController" and "MaxSteeringAngle" in c:
                    geo["lock"] = float(c["MaxSteeringAngle"])
                    geo["found"].add("lock")
            for v in o.values():
                walk(v)
        elif isinstance(o, list):
            for v in o:
                walk(v)

    walk(car)
    if "WheelFL" in z and "WheelRL" in z and z["WheelFL"] > z["WheelRL"]:
        geo["wheelbase"], geo["rear"] = z["WheelFL"] - z["WheelRL"], z["WheelRL"]
        geo["found"] |= {"wheelbase", "rear"}
    return geo


# ---- The line ------------------------------------------------------------------------------------


class Path:
    """A polyline on the floor (x, z) by arc length, with a speed profile from its curvature."""

    def __init__(self, points, v_max, lateral, brake):
        pts = [points[0]]
        for p in points[1:]:
            if math.hypot(p[0] - pts[-1][0], p[1] - pts[-1][1]) >= 0.05:
                pts.append(p)
        if len(pts) < 2:
            raise ValueError("the line has fewer than two points")
        self.pts = pts
        self.s = [0.0]
        for a, b in zip(pts, pts[1:]):
            self.s.append(self.s[-1] + math.hypot(b[0] - a[0], b[1] - a[1]))
        self.length = self.s[-1]
        self.speed = self._profile(v_max, lateral, brake)

    def point_at(self, s):
        s = min(max(s, 0.0), self.length)
        i = min(max(bisect.bisect_right(self.s, s) - 1, 0), len(self.pts) - 2)
        span = self.s[i + 1] - self.s[i]
        f = 0.0 if span <= 0 else (s - self.s[i]) / span
        a, b = self.pts[i], self.pts[i + 1]
        return (a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)

    def heading_at(self, s):
        """Degrees clockwise from +z, as the report gives the car's heading."""
        a, b = self.point_at(s - 0.25), self.point_at(s + 0.25)
        return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))

    def curvature_at(self, s, span=0.5):
        d = (self.heading_at(s + span) - self.heading_at(s - span) + 540) % 360 - 180
        return math.radians(d) / (2 * span)

    def project(self, x, z, hint, back=1.5, ahead=4.0):
        """The arc length nearest (x, z) within [hint - back, hint + ahead]."""
        best, best_d = hint, float("inf")
        lo = max(0, bisect.bisect_right(self.s, hint - back) - 1)
        hi = min(len(self.pts) - 1, bisect.bisect_right(self.s, hint + ahead))
        for i in range(lo, hi):
            (ax, az), (bx, bz) = self.pts[i], self.pts[i + 1]
            dx, dz = bx - ax, bz - az
            ll = dx * dx + dz * dz
            f = 0.0 if ll <= 0 else min(1.0, max(0.0, ((x - ax) * dx + (z - az) * dz) / ll))
            px, pz = ax + dx * f, az + dz * f
            d = (x - px) ** 2 + (z - pz) ** 2
            if d < best_d:
                best, best_d = self.s[i] + f * math.sqrt(ll), d
        return best

    def _profile(self, v_max, lateral, brake):
        v = []
        for s in self.s:
            k = max(abs(self.curvature_at(s)), 1e-6)
            v.append(min(v_max, math.sqrt(lateral / k)))
        for i in range(len(v) - 2, -1, -1):  # brake before the bend, not in it
            v[i] = min(v[i], math.sqrt(v[i + 1] ** 2 + 2 * brake * (self.s[i + 1] - self.s[i])))
        return v

    def speed_at(self, s):
        i = min(max(bisect.bisect_right(self.s, s) - 1, 0), len(self.speed) - 1)
        return self.speed[i]


def read_report(path):
    """The car's poses (x, z) up to the finish and the finish's lap (ms, or None)."""
    points, lap = [], None
    with open(path) as f:
        for line in f:
            try:
                r = json.loads(line)
            except ValueError:
                continue
            if r.get("event") == "finish":
                lap = r.get("lapMs")
                break
            if "position" in r:
                points.append((r["position"][0], r["position"][2]))
    return points, lap


def autopilot_line(exe, scene, work):
    """The path the autopilot's car takes through the level, headless, with the run's preferences."""
    data = os.path.join(work, "autopilot")
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, "prefs.json"), "w") as f:
        f.write(PREFS)
    report = os.path.join(data, "report.jsonl")
    subprocess.run([exe, "--headless", "--scene", scene, "--autopilot", "--until-finish", "--frames", "30000",
                    "--data-dir", data, "--report", report], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   check=False)
    points, lap = read_report(report)
    if lap is None or len(points) < 2:
        raise RuntimeError("the autopilot did not finish " + scene)
    # A little beyond the finish, so the aim point never runs out on the line.
    (ax, az), (bx, bz) = points[-2], points[-1]
    d = math.hypot(bx - ax, bz - az) or 1.0
    points.append((bx + (bx - ax) / d * 3, bz + (bz - az) / d * 3))
    return points, lap


# ---- Steering ------------------------------------------------------------------------------------


def pursuit_steer(x, z, heading_deg, target, geo):
    """Front wheel angle (degrees, positive right) that bends the rear axle's path through target."""
    h = math.radians(heading_deg)
    fx, fz = math.sin(h), math.cos(h)
    rx, rz = x + fx * geo["rear"], z + fz * geo["rear"]
    dx, dz = target[0] - rx, target[1] - rz
    ahead = dx * fx + dz * fz
    right = dx * fz - dz * fx
    if ahead <= 0:
        return geo["lock"] if right >= 0 else -geo["lock"]
    curvature = 2 * right / (ahead * ahead + right * right)
    return max(-geo["lock"], min(geo["lock"], math.degrees(math.atan(geo["wheelbase"] * curvature))))


def track_steer(path, s, x, z, heading_deg, v, geo, omega=2.5, zeta=0.9, preview=0.15):
    """Front wheel angle (degrees, positive right) that brings the rear axle, s along the line,
    onto the line: the bend's own angle a little ahead (the wheel needs time to get there) less a
    share of the heading error and of the sideways error. The shares make the car's way back onto
    the line a damped swing of omega rad/s, slow enough for the driver's tenth of a second of lag:
    the rear axle's sideways error e obeys e'' = v^2/L * steer, so steer = -(2 zeta omega L/v) psi
    - (omega^2 L/v^2) e."""
    L = geo["wheelbase"]
    h = math.radians(heading_deg)
    rx, rz = x + math.sin(h) * geo["rear"], z + math.cos(h) * geo["rear"]
    px, pz = path.point_at(s)
    ph = math.radians(path.heading_at(s))
    e = (rx - px) * math.cos(ph) - (rz - pz) * math.sin(ph)  # right of the line
    psi = (h - ph + math.pi) % (2 * math.pi) - math.pi  # clockwise of the line
    vv = max(v, 1.0)
    ff = math.atan(L * path.curvature_at(s + vv * preview))
    steer = ff - (2 * zeta * omega * L / vv) * psi - (omega * omega * L / (vv * vv)) * e
    return max(-geo["lock"], min(geo["lock"], math.degrees(steer)))


class WheelModel:
    """The on-screen wheel's angle as the game turns it for the keys: a held key turns it toward its
    full lock at KEY_RATE, none lets it spring back to centre at RETURN_RATE."""

    def __init__(self):
        self.angle = 0.0

    def advance(self, dt, direction):
        if direction:
            target = direction * WHEEL_LOCK
            step = KEY_RATE * dt
        else:
            target, step = 0.0, RETURN_RATE * dt
        if abs(target - self.angle) <= step:
            self.angle = target
        else:
            self.angle += math.copysign(step, target - self.angle)

    def key_for(self, want, band=3.0):
        """-1 (Left), 0 or 1 (Right): the key to hold now to bring the wheel to want. Toward the
        centre the wheel's own spring does it: the other key is pressed only to cross the centre."""
        want = max(-WHEEL_LOCK, min(WHEEL_LOCK, want))
        if want > self.angle + band:
            return 1 if want > 0 else 0
        if want < self.angle - band:
            return -1 if want < 0 else 0
        return 0


# ---- Keys ----------------------------------------------------------------------------------------


class Keyboard:
    """Key presses and releases for the X server's focused window, through XTest."""

    def __init__(self):
        x11 = ctypes.util.find_library("X11")
        xtst = ctypes.util.find_library("Xtst")
        if not x11 or not xtst:
            raise RuntimeError("libX11 and libXtst are needed (Debian: libx11-6 libxtst6)")
        self.x = ctypes.CDLL(x11)
        self.t = ctypes.CDLL(xtst)
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                ctypes.c_ulong]
        self.d = self.x.XOpenDisplay(None)
        if not self.d:
            raise RuntimeError("cannot open the X display " + os.environ.get("DISPLAY", "(DISPLAY unset)"))
        self.held = set()

    def code(self, name):
        return self.x.XKeysymToKeycode(self.d, self.x.XStringToKeysym(name.encode()))

    def hold(self, name, on):
        if on == (name in self.held):
            return
        self.t.XTestFakeKeyEvent(self.d, self.code(name), 1 if on else 0, 0)
        self.x.XFlush(self.d)
        (self.held.add if on else self.held.discard)(name)

    def tap(self, name, seconds=0.05):
        self.hold(name, True)
        time.sleep(seconds)
        self.hold(name, False)

    def release_all(self):
        for k in list(self.held):
            self.hold(k, False)

    def point_at(self, x, y):
        # Without a window manager the keys go to the window under the pointer.
        self.t.XTestFakeMotionEvent(self.d, -1, x, y, 0)
        self.x.XFlush(self.d)

    def close(self):
        self.release_all()
        self.x.XCloseDisplay(self.d)


# ---- The run -------------------------------------------------------------------------------------


class ReportTail:
    """New whole lines of a report the game is still writing."""

    def __init__(self, path):
        self.path, self.offset, self.rest = path, 0, b""

    def lines(self):
        try:
            with open(self.path, "rb") as f:
                f.seek(self.offset)
                data = f.read()
        except OSError:
            return []
        self.offset += len(data)
        data = self.rest + data
        *whole, self.rest = data.split(b"\n")
        out = []
        for l in whole:
            try:
                out.append(json.loads(l))
            except ValueError:
                pass
        return out


def drive(a, path, geo, kb, report, log, trace=None):
    """Runs the control loop until the finish, the game's end or the timeout. The finish's lap (ms)
    or None."""
    tail = ReportTail(report)
    wheel = WheelModel()
    steer_key, steer_since = 0, 0.0
    s = 0.0
    state, seen_at = None, 0.0
    game_time, game_time_at = -1.0, time.monotonic()
    slow_since, backing_until, back_steer = None, None, 0
    tip_pressed_at = 0.0
    last = time.monotonic()
    start = last
    lap = None
    while time.monotonic() - start < a.timeout:
        time.sleep(0.012)
        now = time.monotonic()
        wheel.advance(now - last, steer_key)
        last = now
        for r in tail.lines():
            if r.get("event") == "finish":
                lap = r.get("lapMs")
            elif r.get("event"):
                log("event %s at %.1f" % (r["event"], r.get("time", -1)))
            elif "position" in r:
                state, seen_at = r, now
            if "time" in r and r["time"] > game_time:
                game_time, game_time_at = r["time"], now
        if lap is not None:
            return lap
        if a.proc.poll() is not None:
            return None
        if state is None:
            continue
        stalled = now - game_time_at
        if stalled > 0.5:
            # Game time stands still: a tip waits for its button (which has the focus).
            kb.release_all()
            steer_key, wheel.angle = 0, 0.0
            slow_since = backing_until = None
            if now - tip_pressed_at > 1.0:
                kb.tap("Return" if stalled < 6 else "Escape")
                tip_pressed_at = now
                log("tip? game time stands at %.1f: key" % game_time)
            continue

        # The car now, extrapolated from its last reported state.
        v = max(0.0, state["ScaledSpeed"] / 3.6)
        lat = min(0.25, 0.05 + now - seen_at)
        h = math.radians(state["heading"])
        steer_now = wheel.angle / WHEEL_LOCK * geo["lock"] / a.gain  # as the car turns, not the wheel
        yaw = v * math.tan(math.radians(steer_now)) / geo["wheelbase"]
        h += yaw * lat * 0.5
        x = state["position"][0] + v * math.sin(h) * lat
        z = state["position"][2] + v * math.cos(h) * lat
        h += yaw * lat * 0.5
        heading = math.degrees(h)
        s = path.project(x, z, s)

        # Stuck against something: back out with the wheel the other way, then go on.
        speed_kmh = state["ScaledSpeed"]
        if backing_until is None:
            if speed_kmh < 1.0 and "Up" in kb.held:
                slow_since = slow_since or game_time
                if game_time - slow_since > 1.5:
                    target = path.point_at(s + 1.0)
                    back_steer = -1 if pursuit_steer(x, z, heading, target, geo) > 0 else 1
                    backing_until = game_time + 1.2
                    log("stuck at (%.1f, %.1f), %.1f m along: backing up" % (x, z, s))
            else:
                slow_since = None
        if backing_until is not None:
            if game_time < backing_until:
                kb.hold("Up", False)
                kb.hold("Down", True)
                steer_key = back_steer
                kb.hold("Right", steer_key > 0)
                kb.hold("Left", steer_key < 0)
                continue
            backing_until, slow_since = None, None
            kb.hold("Down", False)

        sr = path.project(x + math.sin(h) * geo["rear"], z + math.cos(h) * geo["rear"], s)
        # The car turns less than the wheel's geometry says (tyres slip; key pulses land on frames):
        # measured through the window, about three quarters of it.
        steer = track_steer(path, sr, x, z, heading, v, geo, a.omega, a.zeta, a.preview)
        want = a.gain * steer / geo["lock"] * WHEEL_LOCK
        k = wheel.key_for(want)
        # The game reads a key's state once a frame: a press and release between two frames turns
        # nothing, so a pulse (and a pause between pulses) lasts longer than a frame.
        if k != steer_key and now - steer_since >= a.pulse:
            steer_key, steer_since = k, now
        kb.hold("Right", steer_key > 0)
        kb.hold("Left", steer_key < 0)
        if trace:
            px, pz = path.point_at(s)
            trace.write("%.3f %.2f %.3f %.3f %.1f %.2f %.2f %.3f %.1f %.1f %d %s\n" % (
                now - start, game_time, x, z, heading % 360, v, s, math.hypot(x - px, z - pz), want, wheel.angle,
                steer_key, "".join(sorted(name[0] for name in kb.held))))

        target = min(path.speed_at(s), path.speed_at(s + v * 0.4 + 0.3))
        if v > target + 0.6 and v > 1.0:
            kb.hold("Up", False)
            kb.hold("Down", True)
        elif v < target:
            kb.hold("Down", False)
            kb.hold("Up", True)
        else:
            kb.hold("Down", False)
            kb.hold("Up", False)
    return None


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                 epilog="Details at the top of this file and in README.md (Replays).",
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--exe", default="build/carpet-rally")
    ap.add_argument("--content", default=os.path.join(here, "..", "content"))
    ap.add_argument("--scene", default="LevelEasy1")
    ap.add_argument("--out", required=True, help="the replay file to write")
    ap.add_argument("--data-dir", help="the game's data folder (default: a new temporary one)")
    ap.add_argument("--window", default="1280x720", help="window size, WxH")
    ap.add_argument("--top-speed", type=float, default=4.2, help="m/s on straights (the car tops out at 5)")
    ap.add_argument("--lateral", type=float, default=3.0, help="m/s^2 planned in bends")
    ap.add_argument("--brake", type=float, default=2.5, help="m/s^2 planned when slowing for a bend")
    ap.add_argument("--omega", type=float, default=2.5, help="rad/s of the swing back onto the line")
    ap.add_argument("--zeta", type=float, default=0.9, help="its damping (1: no overshoot)")
    ap.add_argument("--preview", type=float, default=0.15, help="seconds ahead the bend's angle is taken")
    ap.add_argument("--gain", type=float, default=1.35, help="wheel asked for against the geometry's")
    ap.add_argument("--pulse", type=float, default=0.05, help="seconds a steering key stays down or up at least")
    ap.add_argument("--timeout", type=float, default=240, help="seconds of real time before giving up")
    ap.add_argument("--verify", action="store_true", help="run `replay verify` on the recorded lap")
    ap.add_argument("--trace", help="write the driver's view and keys at every step to this file")
    ap.add_argument("--quiet", action="store_true")
    a = ap.parse_args()

    def log(msg):
        if not a.quiet:
            print("drive_window: " + msg, flush=True)

    if not os.environ.get("DISPLAY"):
        print("drive_window: no DISPLAY (start Xvfb, see --help)", file=sys.stderr)
        return 2
    work = tempfile.mkdtemp(prefix="cr-drive-")
    try:
        points, ap_lap = autopilot_line(a.exe, a.scene, work)
        path = Path(points, a.top_speed, a.lateral, a.brake)
        log("line: the autopilot's lap of %s (%.3f s), %.1f m" % (a.scene, ap_lap / 1000, path.length))
        kb = Keyboard()
    except (RuntimeError, ValueError, OSError) as e:
        print("drive_window: " + str(e), file=sys.stderr)
        shutil.rmtree(work, ignore_errors=True)
        return 2
    geo = car_geometry(a.content)
    data = a.data_dir or os.path.join(work, "data")
    os.makedirs(data, exist_ok=True)
    with open(os.path.join(data, "prefs.json"), "w") as f:
        f.write(PREFS)
    report = os.path.join(data, "report.jsonl")
    if os.path.exists(a.out):
        os.remove(a.out)
    w, hgt = (int(v) for v in a.window.lower().split("x"))
    a.proc = subprocess.Popen([a.exe, "--scene", a.scene, "--data-dir", data, "--report", report, "--record", a.out,
                               "--window", a.window], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    lap = None
    try:
        time.sleep(1.0)
        kb.point_at(w // 2, hgt // 2)
        trace = open(a.trace, "w") if a.trace else None
        if trace:
            trace.write("# wall game x z heading v s off want wheel key held\n")
        lap = drive(a, path, geo, kb, report, log, trace)
        if trace:
            trace.close()
        kb.release_all()
        if lap is not None:
            # The replay is written in the frame of the finish; give the game a moment.
            deadline = time.monotonic() + 5
            while not os.path.exists(a.out) and time.monotonic() < deadline:
                time.sleep(0.1)
            time.sleep(1.0)
    finally:
        kb.close()
        a.proc.terminate()
        try:
            a.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            a.proc.kill()
    ok = lap is not None and os.path.exists(a.out)
    print("%s: %s" % (a.scene, "lap %.3f s, replay %s (%d bytes)" % (lap / 1000, a.out, os.path.getsize(a.out))
                      if ok else "no finished lap"))
    if ok and a.verify:
        v = subprocess.run([a.exe, "replay", "verify", a.out], capture_output=True, text=True)
        print(v.stdout.strip() or v.stderr.strip())
        ok = v.returncode == 0
    shutil.rmtree(work, ignore_errors=True)
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
