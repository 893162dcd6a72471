#!/usr/bin/env python3
"""Checks that every #include of src/ follows the layer order of docs/architecture.md.

  engine modules  core < services < input < gfx < physics < ui < render < audio
                  a module includes only itself and the modules left of it
  backends        bullet sdl openal headless png sqlite http: the engine modules they are listed with
                  below, never another backend, never a game folder
  game folders    game < progress < online < ads < vehicle < level < menus < hazards < autopilot
                  < replay < shop < settings: a folder includes only itself, the folders left of
                  it and the engine's public headers (no internal/, no backend)
  app             everything below it; main.cpp only the app
  server          the game-services server: everything below it; server_main.cpp only the server

Also refused anywhere in src/: includes that climb out with "..", and library headers (SDL, GL,
OpenAL, Bullet, SQLite, libcurl, libpng, FreeType) outside the backend that wraps the library.

Usage: check_layers.py [--root DIR]   (DIR holds src/; default: the repository)
Prints one line per broken include (file:line: what and why) and exits 1 when there is any.
"""
import argparse
import os
import re
import sys

MODULES = ["core", "services", "input", "gfx", "physics", "ui", "render", "audio"]
# What each backend may include besides itself (kept equal to its link libraries in CMakeLists.txt).
BACKENDS = {
    "bullet": {"core", "physics"},
    "sdl": {"core", "gfx", "render"},
    "openal": {"core", "audio"},
    "headless": {"core", "gfx", "audio"},
    "png": {"core", "gfx"},
    "sqlite": {"core", "services"},
    "http": {"core", "services"},
}
GAME = ["game", "progress", "online", "ads", "vehicle", "level", "menus", "hazards", "autopilot",
        "replay", "shop", "settings"]
# Library headers and the one folder that may include them.
LIBRARY_HEADERS = [
    (re.compile(r"^(SDL2?/|SDL\.h|SDL_)"), "sdl"),
    (re.compile(r"^(epoxy/|GL/|GLES)"), "sdl"),
    (re.compile(r"^(ft2build\.h|freetype/)"), "sdl"),
    (re.compile(r"^(AL/|al\.h|alc\.h)"), "openal"),
    (re.compile(r"^(bullet/|btBullet|BulletCollision/|BulletDynamics/|LinearMath/)"), "bullet"),
    (re.compile(r"^sqlite3\.h"), "sqlite"),
    (re.compile(r"^curl/"), "http"),
    (re.compile(r"^png\.h"), "png"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(rel):
    """(kind, name) of a path under src/: ("module", "core"), ("backend", "sdl"), ("game", "level"),
    ("app", "app"), ("main", "main"), or None."""
    parts = rel.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        name = parts[1]
        if name in MODULES:
            return ("module", name)
        if name in BACKENDS:
            return ("backend", name)
        return ("unknown-platform", name)
    if parts[0] in GAME and len(parts) > 1:
        return ("game", parts[0])
    if parts[0] == "app" and len(parts) > 1:
        return ("app", "app")
    if parts[0] == "server" and len(parts) > 1:
        return ("server", "server")
    if rel == "main.cpp":
        return ("main", "main")
    if rel == "server_main.cpp":
        return ("server_main", "server_main")
    return None


def allowed(src, dst, target_rel):
    """None when src may include dst, else the reason."""
    skind, sname = src
    dkind, dname = dst
    internal = "/internal/" in target_rel
    if skind == "module":
        if dkind == "module" and MODULES.index(dname) <= MODULES.index(sname):
            return None
        if dkind == "module":
            return f"engine module {sname} includes {dname}, which sits above it"
        return f"engine module {sname} includes the {dkind} {dname}"
    if skind == "backend":
        if dkind == "backend" and dname == sname:
            return None
        if dkind == "module" and dname in BACKENDS[sname]:
            return None
        return f"backend {sname} includes {dkind} {dname} (it builds on {', '.join(sorted(BACKENDS[sname]))})"
    if skind == "game":
        if dkind == "module":
            return f"game folder {sname} includes an engine internal" if internal else None
        if dkind == "game" and GAME.index(dname) <= GAME.index(sname):
            return None
        if dkind == "game":
            return f"game folder {sname} includes {dname}, which sits above it"
        return f"game folder {sname} includes the {dkind} {dname}"
    if skind in ("app", "server"):
        if dkind in ("module", "backend") and internal:
            return f"the {skind} includes an engine internal"
        if dkind in ("main", "server_main"):
            return f"the {skind} includes a program's main"
        if skind == "app" and dkind == "server":
            return "the app includes the server, which sits above it"
        return None
    if skind == "server_main":
        return None if dkind == "server" else f"server_main.cpp includes {dkind} {dname}"
    if skind == "main":
        return None if dkind == "app" else f"main.cpp includes {dkind} {dname}"
    return f"{skind} {sname} is not a known layer"


def check(root):
    src_root = os.path.join(root, "src")
    problems = []
    for dirpath, _, files in os.walk(src_root):
        for f in sorted(files):
            if not f.endswith((".h", ".cpp")):
                continue
            path = os.path.join(dirpath, f)
            rel = os.path.relpath(path, src_root).replace(os.sep, "/")
            src = layer_of(rel)
            if src is None or src[0] == "unknown-platform":
                problems.append(f"src/{rel}: not in a known layer (add its folder to tools/check_layers.py "
                                "and docs/architecture.md)")
                continue
            with open(path, encoding="utf-8", errors="replace") as fh:
                for n, line in enumerate(fh, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    quote, target = m.groups()
                    where = f"src/{rel}:{n}"
                    if ".." in target.split("/"):
                        problems.append(f'{where}: "{target}" climbs out with ..; include from src/ instead')
                        continue
                    if quote == "<":
                        for pattern, owner in LIBRARY_HEADERS:
                            if pattern.match(target) and src != ("backend", owner):
                                problems.append(f"{where}: <{target}> belongs to the {owner} backend")
                        continue
                    dst = layer_of(target)
                    if dst is None:
                        continue  # a header beside the file (quoted, same folder) or not ours
                    if dst[0] == "unknown-platform":
                        problems.append(f'{where}: "{target}" is in no known engine module or backend')
                        continue
                    why = allowed(src, dst, target)
                    if why:
                        problems.append(f'{where}: "{target}": {why}')
    return problems


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = ap.parse_args()
    problems = check(args.root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) break the layer order (docs/architecture.md)")
        return 1
    print("layers: every include follows the order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
