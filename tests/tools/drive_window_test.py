"""The keyboard driver's own logic (tools/drive_window.py): the line, pursuit, the wheel model and
reading a report the game is still writing. The driving itself needs a window: see README.md."""
import json
import math
import os
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools"))
import drive_window as dw  # noqa: E402

GEO = {"wheelbase": 0.21, "rear": -0.105, "lock": 28.0}


def l_shape():
    # 10 m north along x = 0, then a quarter circle of radius 2 m to the east, then 10 m east.
    pts = [(0.0, z * 0.1) for z in range(101)]
    pts += [(2 - 2 * math.cos(a / 20 * math.pi / 2), 10 + 2 * math.sin(a / 20 * math.pi / 2)) for a in range(1, 21)]
    pts += [(2 + x * 0.1, 12.0) for x in range(1, 101)]
    return dw.Path(pts, v_max=4.0, lateral=3.0, brake=2.0)


class PathTest(unittest.TestCase):
    def test_projection_and_points_follow_the_arc_length(self):
        p = l_shape()
        self.assertAlmostEqual(p.length, 20 + math.pi, delta=0.01)
        self.assertAlmostEqual(p.project(0.3, 5.0, hint=4.0), 5.0, delta=0.01)
        # Far from the hint's window the nearest point of the window is taken, not a jump.
        self.assertLessEqual(p.project(5.0, 12.0, hint=0.0), 4.0 + 0.1 + 1e-9)  # + one segment
        x, z = p.point_at(p.length - 1)
        self.assertAlmostEqual(x, 11.0, delta=0.01)
        self.assertAlmostEqual(z, 12.0, delta=0.01)

    def test_speed_profile_brakes_before_the_bend(self):
        p = l_shape()
        bend = math.sqrt(3.0 * 2)  # lateral limit on a 2 m radius
        self.assertAlmostEqual(p.speed_at(10 + math.pi / 2), bend, delta=0.15)
        self.assertEqual(p.speed_at(2.0), 4.0)
        before = [p.speed_at(s) for s in (7.0, 8.0, 9.0, 9.8)]
        self.assertEqual(before, sorted(before, reverse=True))
        # Slowing from v to the bend speed needs (v^2 - vb^2) / 2a metres: the profile allows it.
        self.assertLessEqual(p.speed_at(9.0), math.sqrt(bend ** 2 + 2 * 2.0 * 1.5) + 0.15)


class SteeringTest(unittest.TestCase):
    def test_pursuit_sign_and_lock(self):
        cases = [  # heading (degrees clockwise from +z), target, expected sign
            (0, (0.0, 2.0), 0), (0, (0.5, 2.0), 1), (0, (-0.5, 2.0), -1),
            (90, (2.0, -0.5), 1), (90, (2.0, 0.5), -1), (180, (0.5, -2.0), -1)]
        for heading, target, sign in cases:
            with self.subTest(heading=heading, target=target):
                d = dw.pursuit_steer(0.0, 0.0, heading, target, GEO)
                self.assertEqual((d > 1e-6) - (d < -1e-6), sign)
        self.assertEqual(dw.pursuit_steer(0, 0, 0, (0.3, -1.0), GEO), 28.0)  # behind: full lock
        # A point on a circle of radius R through the rear axle asks for atan(wheelbase / R).
        r, a = 2.0, 0.5
        target = (r - r * math.cos(a), -0.105 + r * math.sin(a))
        self.assertAlmostEqual(dw.pursuit_steer(0, 0, 0, target, GEO), math.degrees(math.atan(0.21 / r)), delta=0.01)

    def test_tracking_steers_back_onto_the_line_and_round_its_bends(self):
        p = l_shape()
        rear = 0.105  # the car's origin sits this far ahead of its rear axle
        cases = [  # rear axle x, heading, expected sign (on the straight part, heading north)
            (0.0, 0, 0), (0.3, 0, -1), (-0.3, 0, 1), (0.0, 10, -1), (0.0, -10, 1)]
        for x, heading, sign in cases:
            with self.subTest(x=x, heading=heading):
                h = math.radians(heading)
                d = dw.track_steer(p, 5.0, x + math.sin(h) * rear, 5.0 + math.cos(h) * rear, heading, 3.0, GEO)
                self.assertEqual((d > 1e-6) - (d < -1e-6), sign)
        # On the bend (radius 2 m, to the right) with no error: the bend's own angle.
        s = 10 + math.pi / 2
        x, z = p.point_at(s)
        heading = p.heading_at(s)
        h = math.radians(heading)
        d = dw.track_steer(p, s, x + math.sin(h) * rear, z + math.cos(h) * rear, heading, 3.0, GEO, preview=0)
        self.assertAlmostEqual(d, math.degrees(math.atan(0.21 / 2)), delta=0.3)

    def test_wheel_model_turns_and_springs_back_at_the_games_rates(self):
        w = dw.WheelModel()
        w.advance(0.1, 1)
        self.assertAlmostEqual(w.angle, 36.0)
        w.advance(1.0, 1)
        self.assertEqual(w.angle, 200.0)
        w.advance(0.5, 0)
        self.assertAlmostEqual(w.angle, 50.0)
        w.advance(0.5, 0)
        self.assertEqual(w.angle, 0.0)  # no overshoot past the centre

    def test_keys_toward_the_centre_leave_it_to_the_spring(self):
        w = dw.WheelModel()
        w.angle = 40.0
        cases = [(80, 1), (41, 0), (10, 0), (-10, -1), (-200, -1)]
        for want, key in cases:
            with self.subTest(want=want):
                self.assertEqual(w.key_for(want), key)
        w.angle = -40.0
        self.assertEqual(w.key_for(-10), 0)
        self.assertEqual(w.key_for(5), 1)


class ReportTest(unittest.TestCase):
    def test_a_half_written_line_waits_for_its_end(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "r.jsonl")
            tail = dw.ReportTail(path)
            self.assertEqual(tail.lines(), [])  # not there yet
            with open(path, "w") as f:
                f.write('{"time":0.100}\n{"time":0.2')
            self.assertEqual([r["time"] for r in tail.lines()], [0.1])
            with open(path, "a") as f:
                f.write('00,"event":"finish","lapMs":200}\n')
            self.assertEqual(tail.lines(), [{"time": 0.2, "event": "finish", "lapMs": 200}])
            points, lap = dw.read_report(path)
            self.assertEqual((points, lap), ([], 200))

    def test_the_car_template_still_gives_the_geometry(self):
        geo = dw.car_geometry(os.path.join(ROOT, "content"))
        self.assertEqual(geo["found"], {"wheelbase", "rear", "lock"})
        self.assertGreater(geo["wheelbase"], 0)
        self.assertLess(geo["rear"], 0)


if __name__ == "__main__":
    unittest.main()
