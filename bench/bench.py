#!/usr/bin/env python3
"""Times contest-scorer against `wc -w` on the same generated contests.

For 1,000, 100,000, 1,000,000 and 10,000,000 contestants it runs the scorer and
`wc -w` (LC_ALL=C.UTF-8) in alternating pairs (A B A B ...) and prints the median
and the spread of the ratio pair by pair; the peak memory from an empty contest
up; instructions per input byte from callgrind (steady on a noisy machine) for
both; and the scorer against bench/score.awk and a plain iostream
version (bench/plain_scorer.cc), in pairs too, whose results must equal
results.dat (on 1,000,000 and 10,000,000).

A mistake costs what the reading costs: the same contest with "x" for the last
line's third score, in pairs against the good one (1,000,000 and 10,000,000),
and a single line of a gigabyte with a mistake in its first kilobytes.

Then, for contests of other shapes (two or three decimals, long names, CR LF,
aligned columns, a mix), instructions per input byte; with --against OTHER_SCORER,
OTHER's beside them (a build with -DCONTEST_SCORER_SIMD=OFF, say), and their
results must be the same.

The reader's limits (--limits, and after the rest): instructions a byte on the
usual contest of 200,000 (at most 11.0); names of 33 to 64 bytes and a file whose
every line is wrong against the usual contest, time a byte (at most 1.3x and 2x);
10,000,000 contestants against `wc -w` (at most 0.35x); the peak memory (at most
4 MiB).

Usage: python3 bench/bench.py [--reference OLD_SCORER] [--against OTHER_SCORER]
                              [--shapes-only | --mistakes-only | --limits]
                              [path/to/contest-scorer]
  (default build/contest-scorer). With --reference, results.dat must be byte for
  byte what OLD_SCORER writes on every generated contest.
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SIZES = [1_000, 100_000, 1_000_000, 10_000_000]
PAIRS = {1_000: 21, 100_000: 21, 1_000_000: 21, 10_000_000: 11}
TARGETS = {1_000_000: 0.6, 10_000_000: 0.55}
HERE = os.path.dirname(os.path.abspath(__file__))
WC = ["wc", "-w", "corvanta.dat"]
WC_ENV = dict(os.environ, LC_ALL="C.UTF-8")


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
    """A contest of `count`; above a million, the first million's lines repeat
    (generating in Python would take minutes)."""
    rng = random.Random(min(count, 1_000_000))
    syllables = ["an", "be", "da", "el", "ka", "li", "mo", "ra", "si", "to", "vi", "zu"]
    lines = []
    for _ in range(min(count, 1_000_000)):
        name = "".join(rng.choice(syllables) for _ in range(rng.randint(2, 4))).capitalize()
        lines.append(name + " " + " ".join(score(rng) for _ in range(5)) + "\n")
    body = "".join(lines)
    with open(path, "w") as out:
        out.write("%d\n" % count)
        for _ in range(max(1, count // 1_000_000)):
            out.write(body)


def run(command, directory, env=None):
    status = subprocess.call(command, cwd=directory, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    if status != 0:
        sys.exit("%s failed with status %d" % (command[0], status))


def seconds(command, directory, env=None):
    os.sync()  # nothing an earlier run left unwritten (awk's, say) slows this one
    start = time.perf_counter()
    run(command, directory, env)
    return time.perf_counter() - start


def timed_with_cpu(command, directory, stdout=subprocess.DEVNULL):
    """One run: its wall seconds and its CPU seconds (user and system)."""
    os.sync()
    start = time.perf_counter()
    child = subprocess.Popen(command, cwd=directory, stdin=subprocess.DEVNULL, stdout=stdout)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit("%s failed with status %d" % (command[0], status))
    return wall, usage.ru_utime + usage.ru_stime


def paired(scorer, directory, pairs):
    """Alternating runs; returns the scorer's and wc's median times and the ratios."""
    ours, theirs, ratios = [], [], []
    run([scorer], directory)  # the page cache warm for both
    for _ in range(pairs):
        a = seconds([scorer], directory)
        b = seconds(WC, directory, WC_ENV)
        ours.append(a)
        theirs.append(b)
        ratios.append(a / b)
    return statistics.median(ours), statistics.median(theirs), ratios


def shaped(path, count, seed, line):
    """A contest of `count` lines that line(rng, name) writes, names as generate's."""
    rng = random.Random(seed)
    syllables = ["an", "be", "da", "el", "ka", "li", "mo", "ra", "si", "to", "vi", "zu"]
    with open(path, "w", newline="") as out:
        out.write("%d\n" % count)
        for _ in range(count):
            name = "".join(rng.choice(syllables) for _ in range(rng.randint(2, 4))).capitalize()
            out.write(line(rng, name))


def longer(rng, name, low, high):
    """The name made `low` to `high` bytes long."""
    size = rng.randint(low, high)
    return (name * (size // len(name) + 1))[:size]


def spreadsheet(rng):
    """Two decimals in steps of a half, as a spreadsheet writes them: 10.00 is one in eleven."""
    return "%.2f" % (rng.randint(10, 20) / 2)


SHAPES = [
    ("two decimals, 10.00 one score in 11",
     lambda rng, name: name + " " + " ".join(spreadsheet(rng) for _ in range(5)) + "\n"),
    ("three decimals",
     lambda rng, name: name + " " + " ".join("%.3f" % (rng.randint(0, 10000) / 1000)
                                             for _ in range(5)) + "\n"),
    ("names of 17 to 32 bytes",
     lambda rng, name: longer(rng, name, 17, 32) + " " + " ".join(score(rng) for _ in range(5))
     + "\n"),
    ("names of 20 to 50 bytes",
     lambda rng, name: longer(rng, name, 20, 50) + " " + " ".join(score(rng) for _ in range(5))
     + "\n"),
    ("CR LF line ends",
     lambda rng, name: name + " " + " ".join(score(rng) for _ in range(5)) + "\r\n"),
    ("aligned columns",
     lambda rng, name: "%-20s" % name + "".join("%7s" % score(rng) for _ in range(5)) + "\n"),
    ("a mix of all of these",
     lambda rng, name: longer(rng, name, 4, 40) + " " + " ".join(
         rng.choice(["%.2f", "%.1f", "%.0f", "%.3f"]) % (rng.randint(0, 1000) / 100)
         for _ in range(5)) + "\n"),
]


def with_mistake(directory, target):
    """A copy of directory's contest in `target`, the last line's third score an "x"."""
    os.makedirs(target, exist_ok=True)
    source = os.path.join(directory, "corvanta.dat")
    with open(source, "rb") as contest:
        contest.seek(max(0, os.path.getsize(source) - 200))
        tail = contest.read()
    start = tail.rstrip(b"\n").rfind(b"\n") + 1
    words = tail[start:].split()
    words[3] = b"x"
    cut = os.path.getsize(source) - len(tail) + start
    with open(source, "rb") as contest, open(os.path.join(target, "corvanta.dat"), "wb") as out:
        while cut > 0:
            block = contest.read(min(cut, 1 << 24))
            out.write(block)
            cut -= len(block)
        out.write(b" ".join(words) + b"\n")
    return target


def seconds_failing(command, directory):
    """As seconds(), for a run that must end with status 1."""
    os.sync()
    start = time.perf_counter()
    status = subprocess.call(command, cwd=directory, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if status != 1:
        sys.exit("%s on a mistake ended with status %d" % (command[0], status))
    return time.perf_counter() - start


def mistake_costs(scratch, scorer, directories):
    """Prints the mistake on the last line against the good run, and the long line."""
    print()
    print("a mistake on the last line, against the same contest without it (in pairs):")
    for count in (1_000_000, 10_000_000):
        good = directories[count]
        bad = with_mistake(good, os.path.join(scratch, "%d-mistake" % count))
        run([scorer], good)
        seconds_failing([scorer], bad)
        ratios = []
        for _ in range(PAIRS[count]):
            a = seconds_failing([scorer], bad)
            b = seconds([scorer], good)
            ratios.append(a / b)
        print("  %12d: %.2fx [%.2f-%.2f] (limit 1.2: %s), peak %s KiB" % (
            count, statistics.median(ratios), min(ratios), max(ratios),
            "met" if statistics.median(ratios) <= 1.2 else "NOT MET",
            peak_memory_failing([scorer], bad)))
    # One line of a gigabyte, without a line end: a mistake in its first
    # kilobytes, the count announcing all of its contestants.
    line = os.path.join(scratch, "line")
    os.makedirs(line, exist_ok=True)
    record = b"Dana 9.5 8 7 6.5 10 "
    count = (1 << 30) // len(record)
    with open(os.path.join(line, "corvanta.dat"), "wb") as out:
        out.write(b"%d\n" % count + record * 100 + b"Lee 5 5 x 5 5 ")
        for _ in range(count // 100_000):
            out.write(record * 100_000)
    size = os.path.getsize(os.path.join(line, "corvanta.dat"))
    took = seconds_failing([scorer], line)
    print("  one line of %.2f GB, a mistake in its first %d bytes: %.2f s, peak %s KiB" % (
        size / 1e9, 100 * len(record) + 30, took, peak_memory_failing([scorer], line)))


def peak_memory_failing(command, directory):
    """As peak_memory(), for a run that ends with status 1."""
    if not os.access("/usr/bin/time", os.X_OK):
        return None
    with tempfile.NamedTemporaryFile("r") as report:
        subprocess.call(["/usr/bin/time", "-o", report.name, "-f", "%M"] + command,
                        cwd=directory, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                        stderr=subprocess.DEVNULL)
        return int(report.read().split()[-1])


def peak_memory(command, directory):
    """The peak resident memory of one run in KiB (/usr/bin/time measures the
    program alone), or None without it."""
    if not os.access("/usr/bin/time", os.X_OK):
        return None
    with tempfile.NamedTemporaryFile("r") as report:
        run(["/usr/bin/time", "-o", report.name, "-f", "%M"] + command, directory)
        return int(report.read().split()[-1])


def instructions(command, directory, env=None, status=0):
    """Instructions of one run by callgrind, which ends with `status`, or None
    without valgrind."""
    if not shutil.which("valgrind"):
        return None
    with tempfile.NamedTemporaryFile("r") as out:
        ended = subprocess.run(["valgrind", "--tool=callgrind",
                                "--callgrind-out-file=" + out.name] + command,
                               cwd=directory, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL, env=env)
        if ended.returncode != status:
            sys.exit("%s under callgrind ended with status %d" % (command[0], ended.returncode))
        for line in open(out.name):
            if line.startswith("summary:") or line.startswith("totals:"):
                return int(line.split()[1])
    return None


def same_bytes(a, b):
    with open(a, "rb") as x, open(b, "rb") as y:
        return x.read() == y.read()


def other_shapes(scratch, scorer, against):
    """Instructions per byte on contests of other shapes, and against's; true if any
    results differ."""
    failed = False
    if not shutil.which("valgrind"):
        return failed
    print()
    print("instructions per input byte on 200,000 contestants of other shapes%s:" % (
        "" if against is None else " (and %s's)" % os.path.basename(against)))
    for number, (shape, line) in enumerate(SHAPES):
        directory = os.path.join(scratch, "shape%d" % number)
        os.makedirs(directory)
        contest = os.path.join(directory, "corvanta.dat")
        shaped(contest, 200_000, number, line)
        size = os.path.getsize(contest)
        ours = instructions([scorer], directory) / size
        text = "  %-38s %5.1f" % (shape, ours)
        if against:
            results = os.path.join(directory, "results.dat")
            os.replace(results, results + ".mine")
            text += "  against %5.1f" % (instructions([against], directory) / size)
            if not same_bytes(results, results + ".mine"):
                text += "  (results.dat differs)"
                failed = True
        print(text)
    return failed


def every_line_wrong(rng, name):
    """A contestant's line whose third score is no number."""
    scores = [score(rng) for _ in range(5)]
    scores[2] = "x"
    return name + " " + " ".join(scores) + "\n"


def long_names(rng, name):
    """A contestant's line whose name is 33 to 64 bytes."""
    return longer(rng, name, 33, 64) + " " + " ".join(score(rng) for _ in range(5)) + "\n"


def seconds_a_byte(scorer, directory, status, pairs_with=None, pairs=15):
    """The median seconds a byte of runs of scorer in `directory`, ending with
    `status`; with `pairs_with` (a directory of status 0), in pairs with it,
    and the median of the ratios pair by pair."""
    size = os.path.getsize(os.path.join(directory, "corvanta.dat"))
    def once(where, expected):
        os.sync()
        start = time.perf_counter()
        got = subprocess.call([scorer], cwd=where, stdin=subprocess.DEVNULL,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if got != expected:
            sys.exit("%s ended with status %d" % (scorer, got))
        return time.perf_counter() - start
    once(directory, status)
    ratios = []
    other = os.path.getsize(os.path.join(pairs_with, "corvanta.dat")) if pairs_with else 0
    for _ in range(pairs):
        a = once(directory, status) / size
        if pairs_with:
            ratios.append(a / (once(pairs_with, 0) / other))
    return statistics.median(ratios) if ratios else None


def limits(scratch, scorer):
    """Prints each of the reader's limits with its figure and whether it is met."""
    def verdict(ok):
        return "met" if ok else "NOT MET"
    print()
    print("the reader's limits:")
    usual = os.path.join(scratch, "limits-usual")
    os.makedirs(usual, exist_ok=True)
    generate(os.path.join(usual, "corvanta.dat"), 200_000)
    size = os.path.getsize(os.path.join(usual, "corvanta.dat"))
    per_byte = instructions([scorer], usual)
    if per_byte:
        per_byte /= size
        print("  usual contest of 200,000, callgrind: %.2f instructions a byte "
              "(limit 11.0: %s)" % (per_byte, verdict(per_byte <= 11.0)))
    for label, line, status, limit in (
            ("names of 33 to 64 bytes", long_names, 0, 1.3),
            ("every line wrong (a score x)", every_line_wrong, 1, 2.0)):
        directory = os.path.join(scratch, "limits-" + line.__name__)
        os.makedirs(directory, exist_ok=True)
        shaped(os.path.join(directory, "corvanta.dat"), 200_000, 7, line)
        ratio = seconds_a_byte(scorer, directory, status, usual)
        cost = instructions([scorer], directory, status=status)
        print("  %-30s %.2fx the usual time a byte, in pairs (limit %.1f: %s); "
              "%.2f instructions a byte" % (label, ratio, limit, verdict(ratio <= limit),
                                            cost / os.path.getsize(
                                                os.path.join(directory, "corvanta.dat"))
                                            if cost else float("nan")))
    large = os.path.join(scratch, "limits-10000000")
    os.makedirs(large, exist_ok=True)
    generate(os.path.join(large, "corvanta.dat"), 10_000_000)
    _, _, ratios = paired(scorer, large, PAIRS[10_000_000])
    median = statistics.median(ratios)
    print("  10,000,000 contestants: %.3fx wc -w [%.2f-%.2f] (limit 0.35: %s)" % (
        median, min(ratios), max(ratios), verdict(median <= 0.35)))
    # A run's peak moves by a few hundred KiB from run to run (where the
    # shared libraries land, and so which of their pages are mapped), so the
    # figure is the median of several runs, with their spread.
    runs = [[peak_memory([scorer], where) for _ in range(9)] for where in (usual, large)]
    if None not in runs[0] + runs[1]:
        peak = max(statistics.median(r) for r in runs)
        every = runs[0] + runs[1]
        print("  peak memory: %d KiB, median of 9 runs [%d-%d] (limit 4096: %s)" % (
            peak, min(every), max(every), verdict(peak <= 4096)))


def main():
    args = sys.argv[1:]
    reference = against = None
    shapes_only = mistakes_only = False
    limits_only = False
    while args[:1] in (["--reference"], ["--against"], ["--shapes-only"], ["--mistakes-only"],
                       ["--limits"]):
        if args[0] == "--limits":
            limits_only = True
            args = args[1:]
            continue
        if args[0] in ("--shapes-only", "--mistakes-only"):
            shapes_only = args[0] == "--shapes-only"
            mistakes_only = args[0] == "--mistakes-only"
            args = args[1:]
            continue
        if args[0] == "--reference":
            reference = os.path.abspath(args[1])
        else:
            against = os.path.abspath(args[1])
        args = args[2:]
    scorer = os.path.abspath(args[0] if args else os.path.join(HERE, "..", "build", "contest-scorer"))
    if not os.access(scorer, os.X_OK):
        sys.exit("no scorer at %s: build it first (cmake --preset default && "
                 "cmake --build --preset default)" % scorer)
    failed = False
    if limits_only:
        with tempfile.TemporaryDirectory() as scratch:
            limits(scratch, scorer)
            return
    if shapes_only:
        with tempfile.TemporaryDirectory() as scratch:
            sys.exit(1 if other_shapes(scratch, scorer, against) else 0)
    with tempfile.TemporaryDirectory() as scratch:
        def contest(count):
            directory = os.path.join(scratch, str(count))
            os.makedirs(directory, exist_ok=True)
            generate(os.path.join(directory, "corvanta.dat"), count)
            return directory

        if mistakes_only:
            mistake_costs(scratch, scorer,
                          {count: contest(count) for count in (1_000_000, 10_000_000)})
            return

        empty = contest(0)
        print("peak memory of an empty contest: %s KiB" % peak_memory([scorer], empty))
        print()
        print("%12s %8s %9s %9s %22s %10s" % ("contestants", "MB", "scorer s", "wc -w s",
                                            "ratio median [min-max]", "peak KiB"))
        directories = {}
        for count in SIZES:
            directory = directories[count] = contest(count)
            megabytes = os.path.getsize(os.path.join(directory, "corvanta.dat")) / 1e6
            ours, theirs, ratios = paired(scorer, directory, PAIRS[count])
            median = statistics.median(ratios)
            target = TARGETS.get(count)
            verdict = "" if target is None else (
                "  (target %.2f: %s)" % (target, "met" if median <= target else "NOT MET"))
            print("%12d %8.1f %9.3f %9.3f %9.3f [%.2f-%.2f] %10s%s" % (
                count, megabytes, ours, theirs, median, min(ratios), max(ratios),
                peak_memory([scorer], directory), verdict))
            if reference:
                results = os.path.join(directory, "results.dat")
                mine = results + ".mine"
                os.replace(results, mine)
                run([reference], directory)
                if not same_bytes(mine, results):
                    print("  results.dat differs from the reference's")
                    failed = True

        middle = directories[1_000_000]
        size = os.path.getsize(os.path.join(middle, "corvanta.dat"))
        ours = instructions([scorer], middle)
        theirs = instructions(WC, middle, WC_ENV)
        if ours and theirs:
            print()
            print("instructions per input byte on 1,000,000 (callgrind): "
                  "contest-scorer %.1f, wc -w %.1f" % (ours / size, theirs / size))

        mistake_costs(scratch, scorer, directories)
        failed |= other_shapes(scratch, scorer, against)
        limits(scratch, scorer)

        # The same contests the slow ways; their results must be ours.
        compiler = shutil.which("c++") or shutil.which("g++")
        plain = os.path.join(scratch, "plain_scorer")
        if compiler:
            subprocess.check_call([compiler, "-O2", "-o", plain,
                                   os.path.join(HERE, "plain_scorer.cc")])
        print()
        for count in (1_000_000, 10_000_000):
            directory = directories[count]
            print("on %d:" % count)
            others = [("awk", ["awk", "-f", os.path.join(HERE, "score.awk"), "corvanta.dat"],
                       "results.awk")]
            if compiler:
                others.append(("plain iostream", [plain], "results.plain"))
            for name, command, output in others:
                # As with wc: in pairs, the scorer then the other, and the
                # median of the ratios pair by pair.
                walls, cpus, ours, theirs_all = [], [], [], []
                for _ in range(3):
                    mine = timed_with_cpu([scorer], directory)
                    if output == "results.awk":
                        with open(os.path.join(directory, output), "w") as out:
                            theirs = timed_with_cpu(command, directory, out)
                    else:
                        theirs = timed_with_cpu(command, directory)
                    ours.append(mine)
                    theirs_all.append(theirs)
                    walls.append(theirs[0] / mine[0])
                    cpus.append(theirs[1] / mine[1])
                same = same_bytes(os.path.join(directory, output),
                                  os.path.join(directory, "results.dat"))
                print("  %-15s %6.2f s against %.3f s: %5.1fx [%.1f-%.1f] (target 20: %s), "
                      "CPU %5.1fx; same results: %s" % (
                          name, statistics.median(run[0] for run in theirs_all),
                          statistics.median(run[0] for run in ours),
                          statistics.median(walls), min(walls), max(walls),
                          "met" if statistics.median(walls) >= 20 else "NOT MET",
                          statistics.median(cpus), "yes" if same else "NO"))
                failed |= not same
    if failed:
        sys.exit(1)


if __name__ == "__main__":
    main()
