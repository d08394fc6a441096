#!/usr/bin/env python3
"""Runs two builds of contest-scorer on bench.py's contests (the usual one
of 1,000,000 contestants and every other shape of 200,000) and checks that
results.dat is the same bytes from both: a build for another processor,
run under its emulator, against this one.

Usage: same_results.py "SCORER" "OTHER SCORER"   (each a command, such as
       "qemu-aarch64 -L /usr/aarch64-linux-gnu build-arm64/contest-scorer")
"""
import os
import shlex
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
import bench  # noqa: E402  (its contests)


def results(command, directory):
    done = subprocess.run(command, cwd=directory, stdin=subprocess.DEVNULL,
                          capture_output=True)
    if done.returncode != 0:
        sys.exit("%s failed: %s" % (" ".join(command), done.stderr.decode(errors="replace")))
    with open(os.path.join(directory, "results.dat"), "rb") as f:
        return f.read()


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    commands = [[os.path.abspath(word) if os.path.exists(word) else word
                 for word in shlex.split(argument)] for argument in sys.argv[1:]]
    contests = [("1,000,000 contestants", lambda path: bench.generate(path, 1_000_000))]
    for number, (shape, line) in enumerate(bench.SHAPES):
        contests.append((shape, lambda path, n=number, l=line: bench.shaped(path, 200_000, n, l)))
    differ = 0
    with tempfile.TemporaryDirectory() as scratch:
        for what, make in contests:
            make(os.path.join(scratch, "corvanta.dat"))
            same = results(commands[0], scratch) == results(commands[1], scratch)
            differ += not same
            print("  %-40s %s" % (what, "the same" if same else "DIFFERENT"), flush=True)
    if differ:
        sys.exit("results.dat differs on %d contests" % differ)


if __name__ == "__main__":
    main()
