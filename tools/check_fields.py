#!/usr/bin/env python3
"""Fails when game code reaches into another component's underscore field.

A field with a leading underscore is its component's own (docs/architecture.md, "Game code"):
public only so scene files (through the registry) and tests can set it. This finds `x->_name` and
`x._name` in a game source whose own class pair declares no `_name`, outside the registration
files, and names each. The fields the game's design shares by name are listed below.
"""
import pathlib
import re
import sys

GAME = ["game", "progress", "online", "ads", "vehicle", "level", "menus", "hazards", "autopilot", "shop", "settings"]
SHARED = {"_drivingForward", "_checkpointPos"}  # CarController, CheckpointManager
FIELD = re.compile(r"^\s*[\w:<>,\s\*&]+?[\s\*&](_\w+)\s*(?:=|;|\{|\[)")
ACCESS = re.compile(r"(?:->|\.)(_[A-Za-z]\w*)\b")


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent / "src"
    files = [p for d in GAME for p in (root / d).glob("*.[hc]*") if p.suffix in (".h", ".cpp")]
    declared = {}  # file stem path -> underscore members declared in its header
    for h in (p for p in files if p.suffix == ".h"):
        names = {m.group(1) for line in h.read_text().splitlines() if "(" not in line.split("=")[0]
                 for m in [FIELD.match(line)] if m}
        declared[h.with_suffix("")] = names
    everywhere = set().union(*declared.values())
    problems = []
    for f in files:
        if f.name.endswith("Registration.cpp"):
            continue
        own = declared.get(f.with_suffix(""), set())
        for n, line in enumerate(f.read_text().splitlines(), 1):
            if line.lstrip().startswith("//"):
                continue
            for m in ACCESS.finditer(line):
                name = m.group(1)
                if name in everywhere and name not in own and name not in SHARED:
                    problems.append(f"{f.relative_to(root.parent)}:{n}: reaches into another component's {name}")
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
