#!/usr/bin/env python3
"""Rewrites scene and template JSON files in the compact content layout.

Same layout as the game's own writer (toContentText in SceneLoader): two-space indent; an array
of plain values (a vector, a colour, Euler angles, a list of names) on one line, and any other
array or object on one line when that line stays within kWidth columns. Key order and values are
kept as they are in the file.

Usage: tools/compact_content.py FILE.json...
"""
import json
import sys


kWidth = 100


def is_container(v):
    return isinstance(v, (dict, list))


def one_line(v):
    if isinstance(v, dict):
        return "{" + ", ".join(json.dumps(k, ensure_ascii=False) + ": " + one_line(x) for k, x in v.items()) + "}"
    if isinstance(v, list):
        return "[" + ", ".join(one_line(x) for x in v) + "]"
    return json.dumps(v, ensure_ascii=False)


def write(v, indent, lead=0):
    """lead: columns already used on this line (indent and key)."""
    if not is_container(v) or not v:
        return one_line(v)
    flat = one_line(v)
    if (isinstance(v, list) and not any(is_container(x) for x in v)) or lead + len(flat) <= kWidth:
        return flat
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(v, dict):
        items = []
        for k, x in v.items():
            head = inner + json.dumps(k, ensure_ascii=False) + ": "
            items.append(head + write(x, indent + 1, len(head)))
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    items = [inner + write(x, indent + 1, len(inner)) for x in v]
    return "[\n" + ",\n".join(items) + "\n" + pad + "]"


def main(paths):
    for p in paths:
        with open(p, encoding="utf-8") as f:
            doc = json.load(f)
        text = write(doc, 0) + "\n"
        if json.loads(text) != doc:
            sys.exit(p + ": rewrite would change the content")
        with open(p, "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main(sys.argv[1:])
