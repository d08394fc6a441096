#!/usr/bin/env python3
"""Fails if the includes of the program run deeper than the house allows.

A room is a source file with its header (x.h and x.cc are one); its level is
one more than the deepest room it includes (a room that includes nothing of
the project's is level 1). The longest chain from the program's tops (main,
the page's entry, the fuzz target) must be at most MOST levels, so that a
reader follows any line of the program down in a few steps.

Usage: tools/include_levels.py [--most N]   (default 8), from anywhere in the tree.
"""
import functools
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOPS = ["main", "score_page", "contest_fuzzer"]


def rooms():
    files = {}
    for folder, _, names in os.walk(os.path.join(ROOT, "src")):
        for name in names:
            if name.endswith((".h", ".cc")):
                files[name] = os.path.join(folder, name)
    files["contest_fuzzer.cc"] = os.path.join(ROOT, "fuzz", "contest_fuzzer.cc")
    edges = {}
    for name, path in files.items():
        room = name.rsplit(".", 1)[0]
        edges.setdefault(room, set())
        with open(path, encoding="utf-8") as f:
            for included in re.findall(r'#include "([^"]+)"', f.read()):
                included = os.path.basename(included)
                if included in files and included.rsplit(".", 1)[0] != room:
                    edges[room].add(included.rsplit(".", 1)[0])
    return edges


def main():
    most = int(sys.argv[2]) if sys.argv[1:2] == ["--most"] else 8
    edges = rooms()

    @functools.lru_cache(None)
    def level(room):
        return 1 + max((level(below) for below in edges.get(room, ())), default=0)

    def chain(room):
        below = max(edges.get(room, ()), key=level, default=None)
        return [room] + (chain(below) if below else [])

    failed = False
    for top in TOPS:
        print("%s: %d levels (%s)" % (top, level(top), " -> ".join(chain(top))))
        failed |= level(top) > most
    if failed:
        print("deeper than %d levels: let the deepest include go, or include lower down" % most)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
