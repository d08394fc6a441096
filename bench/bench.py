#!/usr/bin/env python3
"""Times contest-scorer on generated contests of 1,000, 100,000 and 1,000,000
contestants, and on the largest against `wc -w` and an awk script that does the
same scoring. Prints MB/s, contestants/s, the ratios and the peak memory.

Usage: python3 bench/bench.py [path/to/contest-scorer]   (default build/contest-scorer)
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [1_000, 100_000, 1_000_000]
RUNS = 5
HERE = os.path.dirname(os.path.abspath(__file__))
SCORER = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                         os.path.join(HERE, "..", "build", "contest-scorer"))
AWK = os.path.join(HERE, "score.awk")


def score(rng):
    """Realistic judges' scores: mostly whole or one decimal, some two, a few out of range."""
    kind = rng.random()
    if kind < 0.02:
        return rng.choice(["11", "-1", "10.5", "12", "-0.5"])
    if kind < 0.40:
        return str(rng.randint(0, 10))
    if kind < 0.85:
        return "%.1f" % (rng.randint(0, 100) / 10)
    return "%.2f" % (rng.randint(0, 1000) / 100)


def generate(path, count):
    rng = random.Random(count)
    syllables = ["an", "be", "da", "el", "ka", "li", "mo", "ra", "si", "to", "vi", "zu"]
    with open(path, "w") as out:
        out.write("%d\n" % count)
        for _ in range(count):
            name = "".join(rng.choice(syllables) for _ in range(rng.randint(2, 4))).capitalize()
            out.write(name + " " + " ".join(score(rng) for _ in range(5)) + "\n")


def run(command, directory, stdout=subprocess.DEVNULL):
    status = subprocess.call(command, cwd=directory, stdin=subprocess.DEVNULL, stdout=stdout)
    if status != 0:
        sys.exit("%s failed with status %d" % (command[0], status))


def timed(command, directory):
    """Runs command RUNS times; returns the median wall time in seconds."""
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        run(command, directory)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def peak_memory(command, directory):
    """The peak resident memory of one run, in MiB. /usr/bin/time measures the
    program alone; the rusage of a child forked from Python would include
    Python's own pages from before the exec."""
    if os.access("/usr/bin/time", os.X_OK):
        with tempfile.NamedTemporaryFile("r") as report:
            run(["/usr/bin/time", "-o", report.name, "-f", "%M"] + command, directory)
            return int(report.read().split()[-1]) / 1024
    child = subprocess.Popen(command, cwd=directory, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL)
    return os.wait4(child.pid, 0)[2].ru_maxrss / 1024


def main():
    if not os.access(SCORER, os.X_OK):
        sys.exit("no scorer at %s: build it first (cmake --preset default && "
                 "cmake --build --preset default)" % SCORER)
    with tempfile.TemporaryDirectory() as scratch:
        # What a run costs before it reads a contestant: starting, opening,
        # syncing and renaming. Time above it should grow linearly.
        empty = os.path.join(scratch, "empty")
        os.mkdir(empty)
        generate(os.path.join(empty, "corvanta.dat"), 0)
        baseline = timed([SCORER], empty)
        print("an empty contest takes %.4f s" % baseline)
        print("%12s %9s %9s %9s %14s %9s %16s" % ("contestants", "MB", "seconds", "MB/s",
                                                "contestants/s", "peak MiB", "us/contestant*"))
        for count in SIZES:
            directory = os.path.join(scratch, str(count))
            os.mkdir(directory)
            contest = os.path.join(directory, "corvanta.dat")
            generate(contest, count)
            megabytes = os.path.getsize(contest) / 1e6
            seconds = timed([SCORER], directory)
            peak = peak_memory([SCORER], directory)
            print("%12d %9.1f %9.3f %9.1f %14.0f %9.1f %16.3f" % (
                count, megabytes, seconds, megabytes / seconds, count / seconds, peak,
                (seconds - baseline) / count * 1e6))

        # The largest contest, against word splitting alone and against awk.
        results = os.path.join(directory, "results.dat")
        wc_seconds = timed(["wc", "-w", contest], directory)
        awk_seconds = timed(["awk", "-f", AWK, contest], directory)
        awk_results = os.path.join(scratch, "awk.dat")
        with open(awk_results, "w") as awk_out:
            run(["awk", "-f", AWK, contest], directory, stdout=awk_out)
        with open(results, "rb") as ours, open(awk_results, "rb") as theirs:
            same = ours.read() == theirs.read()
        print("* microseconds per contestant above the empty contest: flat when time is linear")
        print()
        print("on %d contestants: contest-scorer %.3f s, wc -w %.3f s, awk %.3f s" % (
            count, seconds, wc_seconds, awk_seconds))
        print("contest-scorer / wc -w = %.2f (target at most 2.0)" % (seconds / wc_seconds))
        print("awk / contest-scorer   = %.1f (target at least 10)" % (awk_seconds / seconds))
        print("awk output equals results.dat: %s" % ("yes" if same else "NO"))
        if not same:
            sys.exit(1)


if __name__ == "__main__":
    main()
